#pragma once

#include <QSizeF>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <memory>
#include <vector>

class RtfDocumentBuilder;
struct RtfRecordedParagraph;
// Paragraphs read for a place of their own (a text box, a note), kept until that place is written.
using RtfRecordedText = std::vector<RtfRecordedParagraph>;

// What a paragraph holds until its mark (\par, \cell, \row ...) says where it belongs: runs of text in
// one format each, pictures, and text boxes. Anchored pictures (a shape's) and text boxes are shown
// where they are anchored, as blocks of their own. Its list label, as the writer wrote it, is marked,
// so that a label with nothing to show can be dropped; a note's automatic mark waits for its number.
class RtfParagraphContent {
public:
    bool IsEmpty() const { return pieces_.empty(); }

    void AddText(QString text, const QTextCharFormat& format);
    // A picture by its resource name, shown at this size.
    void AddPicture(const QString& name, const QSizeF& size, bool anchored);
    void AddTextBox(std::shared_ptr<const RtfRecordedText> box);
    // A note's automatic mark, shown in this format once NumberNoteMarks gives it its number.
    void AddNoteMark(const QTextCharFormat& format);
    bool HasUnnumberedNoteMark() const { return !unnumberedMarks_.empty(); }
    // Gives the marks without a number this one; false when there was none.
    bool NumberNoteMarks(const QString& number);
    // Puts a note's mark, a number followed by a space, before the text.
    void PrependNoteMark(const QString& number, const QTextCharFormat& format);

    // The list label written in the paragraph (\listtext, \pntext) begins.
    void BeginLabel() {
        labelStart_ = pieces_.size();
        labelWritten_ = true;
    }
    bool HasWrittenLabel() const { return labelWritten_; }
    // A list level without a number still writes its label, a lone tab, which the word processors do
    // not show: a label of blanks alone is dropped.
    void DropBlankLabel();
    // A label made from the paragraph's list, put before its text.
    void PrependLabel(const QString& label, const QTextCharFormat& format);

    // Writes the content at the builder's place. Each anchored picture takes a paragraph of its own,
    // ended with these formats, and the text before and after it goes on in paragraphs of their own;
    // a text box takes a frame of its own. The last paragraph is left for the mark to end. True when
    // that paragraph is the empty one after a text box's frame, which needs no mark to end it.
    bool Write(RtfDocumentBuilder& builder, const QTextBlockFormat& block, const QTextCharFormat& mark) const;
    void Clear() {
        pieces_.clear();
        unnumberedMarks_.clear();
        labelWritten_ = false;
    }

private:
    struct Piece {
        QString text{};
        QTextCharFormat format{};
        QString picture{};  // its resource name
        QSizeF size{};
        bool anchored = false;
        std::shared_ptr<const RtfRecordedText> box{};
        bool noteMark = false;
    };

    static bool IsBlank(const Piece& piece);
    void Prepend(Piece piece);
    static void Write(RtfDocumentBuilder& builder, const Piece& piece);
    bool WriteAnchored(RtfDocumentBuilder& builder, const QTextBlockFormat& block, const QTextCharFormat& mark) const;

    std::vector<Piece> pieces_;
    size_t labelStart_ = 0;
    bool labelWritten_ = false;
    // Where the note marks without a number are, so that a long paragraph of notes is not searched
    // again at each note.
    std::vector<size_t> unnumberedMarks_;
};

struct RtfRecordedParagraph {
    RtfParagraphContent content;
    QTextBlockFormat block;
    QTextCharFormat mark;
};

// Writes recorded paragraphs at the builder's place, each ended but the last.
void RtfWriteRecorded(RtfDocumentBuilder& builder, const RtfRecordedText& text);
