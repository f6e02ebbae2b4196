#pragma once

#include <QSizeF>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <vector>

class RtfDocumentBuilder;

// What a paragraph holds until its mark (\par, \cell, \row ...) says where it belongs: runs of text in
// one format each, and pictures, which when anchored (a shape's) are shown as paragraphs of their own
// where they are anchored. Its list label, as the writer wrote it, is marked, so that a label with
// nothing to show can be dropped.
class RtfParagraphContent {
public:
    bool IsEmpty() const { return pieces_.empty(); }

    void AddText(QString text, const QTextCharFormat& format);
    // A picture by its resource name, shown at this size.
    void AddPicture(const QString& name, const QSizeF& size, bool anchored);

    // The list label written in the paragraph (\listtext, \pntext) begins.
    void BeginLabel() { labelStart_ = pieces_.size(); }
    // A list level without a number still writes its label, a lone tab, which the word processors do
    // not show: a label of blanks alone is dropped.
    void DropBlankLabel();

    // Writes the content at the builder's place and empties it. Each anchored picture takes a
    // paragraph of its own, ended with these formats, and the text before and after it goes on in
    // paragraphs of their own; the last paragraph is left for the mark to end.
    void WriteTo(RtfDocumentBuilder& builder, const QTextBlockFormat& block, const QTextCharFormat& mark);

private:
    struct Piece {
        QString text;
        QTextCharFormat format;
        QString picture;  // its resource name
        QSizeF size;
        bool anchored = false;
    };

    static bool IsBlank(const Piece& piece);
    static void Write(RtfDocumentBuilder& builder, const Piece& piece);
    void WriteAnchored(RtfDocumentBuilder& builder, const QTextBlockFormat& block, const QTextCharFormat& mark);

    std::vector<Piece> pieces_;
    size_t labelStart_ = 0;
};
