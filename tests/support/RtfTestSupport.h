#pragma once

#include <QByteArray>
#include <QString>
#include <QTextCharFormat>
#include <QTextDocument>
#include <memory>
#include <string_view>

class QTextTable;
class RtfPictureStore;

// A document read from rich text, with its pictures in a store of its own; pictures, where given,
// is set to that store.
std::unique_ptr<QTextDocument> ReadRtf(std::string_view rtf, RtfPictureStore** pictures = nullptr);

// The document's text with paragraphs (and table cells) ended by '\n' and every other character,
// line separators and non-breaking spaces included, as it is stored.
QString TextOf(const QTextDocument& document);

// The character format of the first occurrence of text, which must be present.
QTextCharFormat FormatOf(const QTextDocument& document, const QString& text);
QTextBlockFormat BlockFormatOf(const QTextDocument& document, const QString& text);

// The tables of the document, outermost first, in document order.
QList<QTextTable*> TablesOf(const QTextDocument& document);
QString CellText(QTextTable* table, int row, int column);

// Hexadecimal text of bytes, as \pict data is written.
std::string Hex(const QByteArray& bytes);
