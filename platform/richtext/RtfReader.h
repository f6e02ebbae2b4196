#pragma once

#include <QByteArrayView>
#include <string_view>

class QTextDocument;

// Rich text (RTF 1.9.1) as word processors write it, read into a document: text in its code pages,
// character and paragraph formatting, tables, hyperlinks (shown as links that nothing opens by
// itself) and pictures. Damaged input is read as far as it makes sense and never rejected.
namespace RtfReader {

// Content is rich text when it starts with "{\rtf".
bool IsRichText(QByteArrayView bytes);

// Replaces the document's content with what the rich text describes. Time and memory grow
// linearly with the input.
void Read(std::string_view rtf, QTextDocument& document);

}  // namespace RtfReader
