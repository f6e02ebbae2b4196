#pragma once

#include <QByteArrayView>

class QTextDocument;
class RtfPictureStore;

// A file's bytes, rich text or plain text, read into a document: the one way in to this library.
// Rich text (RTF 1.9.1) as word processors write it comes with its code pages, character and
// paragraph formatting, tables, hyperlinks (shown as links that nothing opens by itself), pictures,
// text boxes (in frames where they are anchored), footnotes and endnotes (after the text), list
// labels (made from the list table where the writer wrote none) and fields (their stored result, or
// an EQ formula's text); damaged input is read as far as it makes sense and never rejected. Anything else is
// plain text (see PlainTextReader). Time and memory grow linearly with the input.
namespace DocumentReader {

// Content is rich text when it starts with "{\rtf".
bool IsRichText(QByteArrayView bytes);

// Replaces the document's content with what the bytes hold. The pictures of rich text go into
// pictures, which must belong to the same document; those it held before are dropped.
void Read(QByteArrayView bytes, QTextDocument& document, RtfPictureStore& pictures);

}  // namespace DocumentReader
