/*
 * Fills an editable text view from a file or from bytes in memory. LoadFromFile reads the whole
 * file before LoadFromBytes touches the document, so a file that cannot be opened or read leaves
 * the old content in place. Rich text goes to RtfReader; everything else passes through
 * DecodePlainText.
 */
#include "platform/RichEdit.h"

#include "platform/base/CodePage.h"
#include "platform/base/Exceptions.h"
#include "platform/richtext/RtfReader.h"

#include <QFile>
#include <QStringDecoder>

namespace {

constexpr qint64 kReadChunk = qint64(1) << 20;

// Reads to the end; a file that keeps growing past the limit (a device, a pipe) is refused too.
QByteArray ReadWhole(QFile& file) {
    QByteArray bytes;
    // The reported size only saves reallocations; the loop reads until a chunk comes back empty.
    if (file.size() > 0) bytes.reserve(file.size());
    for (;;) {
        const QByteArray chunk = file.read(kReadChunk);
        if (chunk.isEmpty()) break;
        bytes.append(chunk);
        if (bytes.size() > TRichEdit::kMaxFileSize) throw ELoadStreamError();
    }
    // An empty chunk can mean the end or a failed read; the file's error state tells them apart.
    if (file.error() != QFileDevice::NoError) throw ELoadStreamError();
    return bytes;
}

}  // namespace

TRichEdit::TRichEdit(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Following a link is the program's decision, never the view's: an editable view only selects.
    setTextInteractionFlags(Qt::TextEditorInteraction);
}

void TRichEdit::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(fileName);
    if (file.size() > kMaxFileSize) throw ELoadStreamError();
    LoadFromBytes(ReadWhole(file));
}

void TRichEdit::LoadFromBytes(const QByteArray& bytes) {
    QTextDocument& content = *document();
    // Switching undo off drops the old history and keeps the load out of the new one, so undo
    // cannot bring back the previous content.
    content.setUndoRedoEnabled(false);
    if (RtfReader::IsRichText(bytes)) {
        RtfReader::Read(std::string_view(bytes.constData(), size_t(bytes.size())), content);
    } else {
        setPlainText(DecodePlainText(bytes));
    }
    content.setUndoRedoEnabled(true);
    moveCursor(QTextCursor::Start);
}

QString TRichEdit::DecodePlainText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // The failed UTF-8 attempt may have left partial text, which must not precede the
        // Windows-1251 result.
        text.clear();
        TextDecoder().Append(text, std::string_view(bytes.constData(), size_t(bytes.size())), 1251);
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}
