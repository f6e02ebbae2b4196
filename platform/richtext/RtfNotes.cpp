/*
 * Numbers notes as they end and keeps their recorded text, then writes them out grouped by kind.
 * Add must be called in document order, since each number follows from the count so far.
 */
#include "platform/richtext/RtfNotes.h"

#include "platform/richtext/RtfDocumentBuilder.h"

QString RtfNotes::Add(RtfRecordedText text, Kind kind, bool markInText, const QTextCharFormat& markFormat) {
    const QString number = RtfFormatNumber(starts_[kind] + numbered_[kind], styles_[kind]);
    bool markInNote = false;
    // The call stands before the || so that it runs for every paragraph, even after a mark was
    // found.
    for (RtfRecordedParagraph& paragraph : text) markInNote = paragraph.content.NumberNoteMarks(number) || markInNote;
    const bool numbered = markInText || markInNote;
    if (numbered) ++numbered_[kind];
    if (numbered && !markInNote) {
        if (text.empty()) text.emplace_back();
        text.front().content.PrependNoteMark(number, markFormat);
    }
    notes_.push_back({std::move(text), kind});
    return numbered ? number : QString();
}

void RtfNotes::Write(RtfDocumentBuilder& builder) const {
    if (notes_.empty()) return;
    builder.InsertSeparator();
    const RtfRecordedParagraph* last = nullptr;  // the last paragraph written, not yet ended
    for (const Kind kind : {kFootnote, kEndnote}) {
        for (const Note& note : notes_) {
            if (note.kind != kind || note.text.empty()) continue;
            // The previous paragraph is ended only once another note follows; the last one goes to
            // Finish instead.
            if (last) builder.EndParagraph(last->block, last->mark, false);
            RtfWriteRecorded(builder, note.text);
            last = &note.text.back();
        }
    }
    if (last) builder.Finish(last->block);
}
