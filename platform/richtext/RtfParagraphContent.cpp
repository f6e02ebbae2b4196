#include "platform/richtext/RtfParagraphContent.h"

#include "platform/richtext/RtfDocumentBuilder.h"

#include <algorithm>

bool RtfParagraphContent::IsBlank(const Piece& piece) {
    return piece.picture.isEmpty() && std::all_of(piece.text.begin(), piece.text.end(), [](QChar c) { return c.isSpace(); });
}

void RtfParagraphContent::AddText(QString text, const QTextCharFormat& format) {
    pieces_.push_back({std::move(text), format, {}, {}});
}

void RtfParagraphContent::AddPicture(const QString& name, const QSizeF& size, bool anchored) {
    pieces_.push_back({{}, {}, name, size, anchored});
}

void RtfParagraphContent::DropBlankLabel() {
    const auto label = pieces_.begin() + qsizetype(std::min(labelStart_, pieces_.size()));
    if (std::all_of(label, pieces_.end(), IsBlank)) pieces_.erase(label, pieces_.end());
}

void RtfParagraphContent::WriteTo(RtfDocumentBuilder& builder, const QTextBlockFormat& block,
                                  const QTextCharFormat& mark) {
    if (std::any_of(pieces_.begin(), pieces_.end(), [](const Piece& piece) { return piece.anchored; })) {
        WriteAnchored(builder, block, mark);
    } else {
        for (const Piece& piece : pieces_) Write(builder, piece);
    }
    pieces_.clear();
}

void RtfParagraphContent::Write(RtfDocumentBuilder& builder, const Piece& piece) {
    if (piece.picture.isEmpty()) builder.InsertText(piece.text, piece.format);
    else builder.InsertPicture(piece.picture, piece.size);
}

// Spaces beside an anchored picture would only make empty lines.
void RtfParagraphContent::WriteAnchored(RtfDocumentBuilder& builder, const QTextBlockFormat& block,
                                        const QTextCharFormat& mark) {
    bool written = false;        // the paragraph being written has something in it
    bool afterAnchored = false;  // ... and that is an anchored picture
    for (const Piece& piece : pieces_) {
        if (IsBlank(piece)) continue;
        if ((piece.anchored || afterAnchored) && written) builder.EndParagraph(block, mark, false);
        Write(builder, piece);
        written = true;
        afterAnchored = piece.anchored;
    }
}
