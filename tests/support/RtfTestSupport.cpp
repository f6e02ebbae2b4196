/*
 * Reads rich text through DocumentReader and takes the resulting document apart for the tests'
 * checks. ReadRtf comes first; the other helpers search its document or walk its blocks and frames
 * without changing it. A lookup whose text is absent records a test failure but lets the test go
 * on.
 */
#include "RtfTestSupport.h"

#include "platform/richtext/DocumentReader.h"
#include "platform/richtext/RtfPictureStore.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

std::unique_ptr<QTextDocument> ReadRtf(std::string_view rtf, RtfPictureStore** pictures) {
    auto document = std::make_unique<QTextDocument>();
    auto* store = new RtfPictureStore(*document);
    DocumentReader::Read(QByteArrayView(rtf.data(), qsizetype(rtf.size())), *document, *store);
    if (pictures) *pictures = store;
    return document;
}

QString TextOf(const QTextDocument& document) {
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) text += u'\n';
        text += block.text();
    }
    return text;
}

// The found cursor selects the match and stands at its end, so the format is that of the last
// matched character. Where a text mixes formats, search for the part that matters.
QTextCharFormat FormatOf(const QTextDocument& document, const QString& text) {
    QTextCursor found = document.find(text);
    EXPECT_FALSE(found.isNull()) << "no " << text.toStdString() << " in " << TextOf(document).toStdString();
    return found.charFormat();
}

QTextBlockFormat BlockFormatOf(const QTextDocument& document, const QString& text) {
    QTextCursor found = document.find(text);
    EXPECT_FALSE(found.isNull()) << "no " << text.toStdString() << " in " << TextOf(document).toStdString();
    return found.blockFormat();
}

namespace {

// Adds a table before descending into it, which puts outer tables ahead of those in their cells.
void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) tables.append(table);
        CollectTables(child, tables);
    }
}

}  // namespace

QList<QTextTable*> TablesOf(const QTextDocument& document) {
    QList<QTextTable*> tables;
    CollectTables(document.rootFrame(), tables);
    return tables;
}

// Selects from the first to the last position of the cell; selectedText marks paragraph ends with
// U+2029, turned into '\n' here.
QString CellText(QTextTable* table, int row, int column) {
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

std::string Hex(const QByteArray& bytes) { return bytes.toHex().toStdString(); }
