/*
 * Keeps a paragraph as an ordered list of pieces and later replays them into the document builder.
 * Note marks may wait for their number, so unnumberedMarks_ holds their indexes into pieces_; code
 * that inserts or erases pieces must keep those indexes right. Write takes a plain path when
 * nothing is anchored, and otherwise WriteAnchored, which splits the content into paragraphs and
 * frames.
 */
#include "platform/richtext/RtfParagraphContent.h"

#include "platform/richtext/RtfDocumentBuilder.h"

#include <algorithm>

// A piece with no text also counts as blank, since all_of is true for an empty range; a note mark
// still without its number is such a piece.
bool RtfParagraphContent::IsBlank(const Piece& piece) {
    return piece.picture.isEmpty() && !piece.box &&
           std::all_of(piece.text.begin(), piece.text.end(), [](QChar c) { return c.isSpace(); });
}

void RtfParagraphContent::AddText(QString text, const QTextCharFormat& format) {
    pieces_.push_back({.text = std::move(text), .format = format});
}

void RtfParagraphContent::AddPicture(const QString& name, const QSizeF& size, bool anchored) {
    pieces_.push_back({.picture = name, .size = size, .anchored = anchored});
}

void RtfParagraphContent::AddTextBox(std::shared_ptr<const RtfRecordedText> box) {
    pieces_.push_back({.anchored = true, .box = std::move(box)});
}

void RtfParagraphContent::AddNoteMark(const QTextCharFormat& format) {
    unnumberedMarks_.push_back(pieces_.size());
    pieces_.push_back({.format = format, .noteMark = true});
}

// All waiting marks get the same number, and the list is then emptied, so a later call reaches
// only marks added after this one.
bool RtfParagraphContent::NumberNoteMarks(const QString& number) {
    bool numbered = false;
    for (const size_t at : unnumberedMarks_) {
        pieces_[at].text = number;
        numbered = true;
    }
    unnumberedMarks_.clear();
    return numbered;
}

void RtfParagraphContent::PrependNoteMark(const QString& number, const QTextCharFormat& format) {
    Prepend({.text = number + u' ', .format = format, .noteMark = true});
}

void RtfParagraphContent::Prepend(Piece piece) {
    pieces_.insert(pieces_.begin(), std::move(piece));
    // The new piece moves the others one place on: marks waiting at 0 and 4 are now at 1 and 5.
    for (size_t& at : unnumberedMarks_) ++at;
}

void RtfParagraphContent::DropBlankLabel() {
    // Clear leaves labelStart_ as it was, so the start is held within the pieces there are now.
    const auto label = pieces_.begin() + qsizetype(std::min(labelStart_, pieces_.size()));
    // The test runs from the label's start to the last piece, so this has to be called before the
    // paragraph's own text is added.
    if (!std::all_of(label, pieces_.end(), IsBlank)) return;
    pieces_.erase(label, pieces_.end());
    // With a label starting at 3, a mark at 2 stays and marks at 3 or beyond go with their pieces.
    std::erase_if(unnumberedMarks_, [&](size_t at) { return at >= pieces_.size(); });
}

void RtfParagraphContent::PrependLabel(const QString& label, const QTextCharFormat& format) {
    Prepend({.text = label, .format = format});
}

bool RtfParagraphContent::Write(RtfDocumentBuilder& builder, const QTextBlockFormat& block,
                                const QTextCharFormat& mark) const {
    if (std::any_of(pieces_.begin(), pieces_.end(), [](const Piece& piece) { return piece.anchored; }))
        return WriteAnchored(builder, block, mark);
    for (const Piece& piece : pieces_) Write(builder, piece);
    return false;
}

void RtfParagraphContent::Write(RtfDocumentBuilder& builder, const Piece& piece) {
    if (!piece.picture.isEmpty()) builder.InsertPicture(piece.picture, piece.size);
    else if (!piece.text.isEmpty()) builder.InsertText(piece.text, piece.format);
}

// Spaces beside an anchored picture or a text box would only make empty lines. A text box's frame
// ends the paragraph before it where it stands, and the text after it goes on after the frame.
bool RtfParagraphContent::WriteAnchored(RtfDocumentBuilder& builder, const QTextBlockFormat& block,
                                        const QTextCharFormat& mark) const {
    bool written = false;        // the paragraph being written has something in it
    bool afterAnchored = false;  // ... and that is an anchored picture
    bool afterFrame = false;     // nothing was written after a text box's frame
    for (const Piece& piece : pieces_) {
        if (IsBlank(piece)) continue;
        if (piece.box) {
            if (builder.BeginFrame(block)) {
                RtfWriteRecorded(builder, *piece.box);
                // RtfWriteRecorded leaves the box's last paragraph open, so the frame ends with
                // that paragraph's format.
                builder.EndFrame(piece.box->empty() ? block : piece.box->back().block);
            } else {  // past the budget of frames, the box's paragraphs stand in the text
                if (written) builder.EndParagraph(block, mark, false);
                RtfWriteRecorded(builder, *piece.box);
                builder.EndParagraph(piece.box->empty() ? block : piece.box->back().block, mark, false);
            }
            written = afterAnchored = false;
            afterFrame = true;
            continue;
        }
        // For the text "a", an anchored picture and the text "b", the picture ends the paragraph
        // of "a" and "b" ends the picture's, which leaves "b" open for the mark.
        if ((piece.anchored || afterAnchored) && written) builder.EndParagraph(block, mark, false);
        Write(builder, piece);
        written = true;
        afterAnchored = piece.anchored;
        afterFrame = false;
    }
    return afterFrame;
}

// A recorded paragraph may hold text boxes itself, so this and WriteAnchored call each other as
// deep as the boxes are nested.
void RtfWriteRecorded(RtfDocumentBuilder& builder, const RtfRecordedText& text) {
    for (size_t at = 0; at < text.size(); ++at) {
        const RtfRecordedParagraph& paragraph = text[at];
        paragraph.content.Write(builder, paragraph.block, paragraph.mark);
        if (at + 1 < text.size()) builder.EndParagraph(paragraph.block, paragraph.mark, false);
    }
}
