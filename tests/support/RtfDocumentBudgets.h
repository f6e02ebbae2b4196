#pragma once

// The budgets that a document read from rich text keeps to, whatever the bytes: paragraphs, line
// breaks and the length of a paragraph (RtfDocumentBuilder), table cells, columns and nesting
// (RtfDocumentBuilder, RtfTextWriter), and the pixels its pictures decode to (RtfPictureStore). Shared
// by the unit tests, on floods made to reach each budget, and by the rtf fuzz target, on whatever it
// makes. Header only, since the fuzz target links the reader alone.
#include "platform/richtext/RtfDocumentBuilder.h"
#include "platform/richtext/RtfPictureStore.h"
#include "platform/richtext/RtfTextWriter.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <string>

namespace RtfDocumentBudgets {

// 1 for a table in the document body, 2 for one inside its cells, and so on.
inline int NestingOf(const QTextTable* table) {
    int level = 0;
    for (const QTextFrame* frame = table; frame->parentFrame(); frame = frame->parentFrame())
        if (qobject_cast<const QTextTable*>(frame)) ++level;
    return level;
}

inline void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) tables.append(table);
        CollectTables(child, tables);
    }
}

// The pixels of the pictures the document shows, each decoded as the view would first draw it.
inline qint64 ShownPixels(const QTextDocument& document) {
    qint64 pixels = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QUrl name(format.toImageFormat().name());
            const QImage image = document.resource(QTextDocument::ImageResource, name).value<QImage>();
            pixels += qint64(image.width()) * image.height();
        }
    }
    return pixels;
}

// The first budget the document breaks, described; empty when it keeps to them all.
inline std::string Broken(const QTextDocument& document) {
    using Builder = RtfDocumentBuilder;
    qsizetype lineBreaks = 0, characters = 0, longest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        lineBreaks += text.count(QChar::LineSeparator);
        characters += text.size() + 1;
        longest = std::max(longest, text.size());
    }
    if (lineBreaks > Builder::kMaxLineBreaks) return "line breaks: " + std::to_string(lineBreaks);
    if (longest > Builder::kMaxParagraphLength) return "a paragraph of " + std::to_string(longest);
    QList<QTextTable*> tables;
    CollectTables(document.rootFrame(), tables);
    qsizetype cells = 0;
    for (const QTextTable* table : tables) {
        cells += qsizetype(table->rows()) * table->columns();
        if (table->columns() > Builder::kMaxColumns) return "columns: " + std::to_string(table->columns());
        if (NestingOf(table) > RtfTextWriter::kMaxTableNesting) return "nesting: " + std::to_string(NestingOf(table));
    }
    // A row that widens its table adds cells above it too: a few more than were counted.
    if (cells > Builder::kMaxTableCells + Builder::kCellsPerTable) return "cells: " + std::to_string(cells);
    // Paragraphs past the budget become line breaks; what exceeds it is cells, the block after each
    // table, and the pieces a paragraph too long is broken into.
    const qsizetype paragraphs =
        Builder::kMaxParagraphs + 1 + cells + tables.size() + characters / (Builder::kMaxParagraphLength * 7 / 8);
    if (document.blockCount() > paragraphs) return "paragraphs: " + std::to_string(document.blockCount());
    if (const qint64 pixels = ShownPixels(document); pixels > RtfPictureStore::kMaxDocumentPixels)
        return "decoded pixels: " + std::to_string(pixels);
    return {};
}

}  // namespace RtfDocumentBudgets
