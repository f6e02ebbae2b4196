#pragma once

#include <QByteArrayView>

class QTextDocument;

// A file of plain text read into a document: UTF-8 when the bytes are valid UTF-8 (a byte-order mark
// at the start skipped), else Windows-1251. The bytes are decoded and put in a piece at a time, so
// the text is never held whole beside the document, in paragraphs no longer than rich text's (see
// RtfDocumentBuilder) and PlainTextParagraphs.
namespace PlainTextReader {

// Consecutive lines share a paragraph, as line breaks within it, up to this many; a paragraph costs
// Qt far more memory than a short line of the file.
constexpr int kMaxLinesPerParagraph = 100;

// Replaces the document's content with the text.
void Read(QByteArrayView bytes, QTextDocument& document);

}  // namespace PlainTextReader
