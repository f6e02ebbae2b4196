#include "platform/widgets/RichEdit.h"

#include "platform/widgets/PlainTextParagraphs.h"
#include "platform/widgets/TextLayoutPacer.h"
#include "platform/base/BoundedFile.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exceptions.h"
#include "platform/richtext/RtfPictureObject.h"
#include "platform/richtext/RtfReader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QStringDecoder>

TRichEdit::TRichEdit(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Following a link is the program's decision, never the view's: an editable view only selects.
    setTextInteractionFlags(Qt::TextEditorInteraction);
    new TextLayoutPacer(this);
    RtfPictureObject::InstallIn(*document());
}

void TRichEdit::LoadFromFile(const QString& fileName) {
    LoadFromBytes(ReadBoundedFile(fileName, kMaxFileSize));
}

void TRichEdit::LoadFromBytes(const QByteArray& bytes) {
    QTextDocument& content = *document();
    content.setUndoRedoEnabled(false);
    // Without a page size nothing is laid out while the content goes in; given back, it starts the
    // view's layout from the top, which lays out what is shown at once and the rest in steps
    // between events.
    const QSizeF page = content.pageSize();
    content.setPageSize(QSizeF(0, 0));
    if (RtfReader::IsRichText(bytes)) {
        RtfReader::Read(std::string_view(bytes.constData(), size_t(bytes.size())), content);
    } else {
        InsertPlainText(bytes);
    }
    content.setPageSize(page);
    content.setUndoRedoEnabled(true);
    moveCursor(QTextCursor::Start);
}

namespace {

// Plain text is decoded and put in this many bytes at a time.
constexpr qsizetype kPlainTextPiece = qsizetype(1) << 20;

// Where the piece from start ends: about kPlainTextPiece bytes on, never inside a UTF-8 character
// (before a continuation byte), so that each piece is valid UTF-8 when the whole is.
qsizetype PieceEnd(const QByteArray& bytes, qsizetype start) {
    if (bytes.size() - start <= kPlainTextPiece) return bytes.size();
    qsizetype end = start + kPlainTextPiece;
    for (int back = 0; back < 3 && (uchar(bytes[end]) & 0xc0) == 0x80; ++back) --end;
    return end;
}

}  // namespace

// UTF-8 unless some piece is not, then Windows-1251 from the start.
void TRichEdit::InsertPlainText(const QByteArray& bytes) {
    if (!InsertDecoded(bytes, true)) InsertDecoded(bytes, false);
}

bool TRichEdit::InsertDecoded(const QByteArray& bytes, bool utf8) {
    QTextDocument& content = *document();
    content.clear();
    PlainTextParagraphs paragraphs(content, kMaxParagraphLength, kMaxLinesPerParagraph,
                                   RtfDocumentBuilder::kMaxLineBreaks);
    TextDecoder windows;
    QString text;
    for (qsizetype start = 0, end = 0; start < bytes.size(); start = end) {
        end = PieceEnd(bytes, start);
        const QByteArrayView piece = QByteArrayView(bytes).sliced(start, end - start);
        text.clear();
        if (utf8) {
            // A byte-order mark is skipped at the start of the file only.
            QStringDecoder decoder(QStringConverter::Utf8, start == 0 ? QStringConverter::Flag::Stateless
                                       : QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
            text = decoder.decode(piece);
            if (decoder.hasError()) return false;
        } else {
            windows.Append(text, std::string_view(piece.data(), size_t(piece.size())), 1251);
        }
        paragraphs.Add(text);
    }
    paragraphs.Finish();
    return true;
}
