#include "platform/widgets/RichEdit.h"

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
        InsertPlainText(DecodePlainText(bytes));
    }
    content.setPageSize(page);
    content.setUndoRedoEnabled(true);
    moveCursor(QTextCursor::Start);
}

QString TRichEdit::DecodePlainText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text.clear();
        TextDecoder().Append(text, std::string_view(bytes.constData(), size_t(bytes.size())), 1251);
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Lines are gathered into paragraphs of at most kMaxLinesPerParagraph lines and kMaxParagraphLength
// characters, joined by line separators, which the view shows as the line breaks they were.
void TRichEdit::InsertPlainText(const QString& text) {
    QTextDocument& content = *document();
    content.clear();
    QTextCursor cursor(&content);
    cursor.beginEditBlock();
    QString paragraph;
    int lines = 0;
    int lineBreaks = 0;
    const auto endParagraph = [&] {
        cursor.insertText(paragraph);
        cursor.insertBlock();
        paragraph.clear();
        lines = 0;
    };
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        QStringView line = QStringView(text).mid(start, (end < 0 ? text.size() : end) - start);
        const bool breaksLeft = lineBreaks < RtfDocumentBuilder::kMaxLineBreaks;
        if (lines > 0 && ((breaksLeft && lines >= kMaxLinesPerParagraph) ||
                          paragraph.size() + 1 + line.size() > kMaxParagraphLength))
            endParagraph();
        while (line.size() > kMaxParagraphLength) {
            // Overlong: a paragraph of what fits, up to its last space if that is not far back.
            qsizetype cut = line.first(kMaxParagraphLength).lastIndexOf(u' ') + 1;
            if (cut < kMaxParagraphLength - kMaxParagraphLength / 8) cut = kMaxParagraphLength;
            paragraph = line.first(cut).toString();
            line = line.mid(cut);
            endParagraph();
        }
        if (lines > 0 && breaksLeft) {
            paragraph += QChar::LineSeparator;
            ++lineBreaks;
        } else if (lines > 0 && !line.isEmpty() && !paragraph.isEmpty() && !paragraph.endsWith(u' ')) {
            paragraph += u' ';  // past the budget, a space between words; empty lines add nothing
        }
        paragraph += line;
        ++lines;
        if (end < 0) break;
        start = end + 1;
    }
    cursor.insertText(paragraph);
    cursor.endEditBlock();
}
