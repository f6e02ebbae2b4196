#pragma once

#include "platform/richtext/RtfNumbering.h"
#include "platform/richtext/RtfParagraphContent.h"

#include <QString>
#include <QTextCharFormat>
#include <array>
#include <vector>

class RtfDocumentBuilder;

// The footnotes and endnotes of a document. A view of one continuous page has no page foot, so all of
// them are shown after the text, set apart by a separator: the footnotes, then the endnotes, each
// kind numbered on its own. A note whose mark is automatic (\chftn) is numbered in its kind's style;
// one whose writer wrote a mark of its own keeps that mark, and takes no number.
class RtfNotes {
public:
    enum Kind { kFootnote, kEndnote };

    void SetStyle(Kind kind, RtfNumberStyle style) { styles_[kind] = style; }
    void SetStart(Kind kind, int start) { starts_[kind] = start; }

    // Takes a note that ended. Its automatic marks, the one in the text before it (markInText) and
    // those in its own text, get its number; when only the text had one, the note's text begins
    // with the number, in markFormat. Returns the number, or an empty string for a note without one.
    QString Add(RtfRecordedText text, Kind kind, bool markInText, const QTextCharFormat& markFormat);

    bool IsEmpty() const { return notes_.empty(); }
    // Writes the separator and the notes after the document's last paragraph, which the builder
    // has finished.
    void Write(RtfDocumentBuilder& builder) const;

private:
    struct Note {
        RtfRecordedText text;
        Kind kind;
    };

    std::vector<Note> notes_;
    std::array<int, 2> numbered_{0, 0};
    std::array<int, 2> starts_{1, 1};
    std::array<RtfNumberStyle, 2> styles_{RtfNumberStyle::Decimal, RtfNumberStyle::Decimal};
};
