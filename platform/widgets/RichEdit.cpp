#include "platform/widgets/RichEdit.h"

#include "platform/widgets/TextLayoutPacer.h"
#include "platform/base/BoundedFile.h"
#include "platform/richtext/DocumentReader.h"
#include "platform/richtext/RtfPictureObject.h"
#include "platform/richtext/RtfPictureStore.h"

#include <QTextCursor>

TRichEdit::TRichEdit(QWidget* parent) : QTextEdit(parent), pictures_(new RtfPictureStore(*document())) {
    setReadOnly(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Following a link is the program's decision, never the view's: an editable view only selects.
    setTextInteractionFlags(Qt::TextEditorInteraction);
    new TextLayoutPacer(this);
    RtfPictureObject::InstallIn(*document(), *pictures_);
}

void TRichEdit::LoadFromFile(const QString& fileName) { LoadFromBytes(ReadBoundedFile(fileName, kMaxFileSize)); }

void TRichEdit::LoadFromBytes(const QByteArray& bytes) {
    QTextDocument& content = *document();
    // Without a page size nothing is laid out while the content goes in; given back, it starts the
    // view's layout from the top, which lays out what is shown at once and the rest in steps
    // between events.
    const QSizeF page = content.pageSize();
    content.setPageSize(QSizeF(0, 0));
    DocumentReader::Read(bytes, content, *pictures_);
    content.setPageSize(page);
    moveCursor(QTextCursor::Start);
}
