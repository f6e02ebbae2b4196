#include "platform/richtext/RtfTextWriter.h"

#include <algorithm>
#include <memory>
#include <utility>

RtfTextWriter::RtfTextWriter(QTextDocument& document, TextDecoder& decoder, const RtfFontTable& fonts,
                             const RtfColorTable& colors)
    : builder_(document), formats_(fonts, colors), run_(decoder) {}

int RtfTextWriter::TableLevel(const RtfParaState& para) {
    return para.inTable ? std::clamp(para.nestLevel, 1, kMaxTableNesting) : 0;
}

RtfRowDefinition& RtfTextWriter::RowDefinition(int level) {
    return rowDefinitions_[size_t(std::clamp(level, 1, kMaxTableNesting))];
}

void RtfTextWriter::AppendCharacter(char16_t character, const RtfCharState& chars) {
    PrepareRun(chars);
    run_.AppendCharacter(character);
}

void RtfTextWriter::AppendBytes(std::string_view bytes, int codePage, const RtfCharState& chars) {
    PrepareRun(chars);
    run_.AppendBytes(bytes, codePage);
}

void RtfTextWriter::AddPicture(const QString& name, const QSizeF& size, bool anchored) {
    FlushRun();
    content_.AddPicture(name, size, anchored);
}

void RtfTextWriter::BeginLabel() {
    FlushRun();
    content_.BeginLabel();
}

void RtfTextWriter::EndLabel() {
    FlushRun();
    content_.DropBlankLabel();
}

void RtfTextWriter::EndTextBox(const RtfGroupState& state) {
    auto box = std::make_shared<RtfRecordedText>(EndRecording(state));
    content_.AddTextBox(std::move(box));
}

void RtfTextWriter::EndNote(const RtfGroupState& state, RtfNotes::Kind kind) {
    RtfRecordedText text = EndRecording(state);
    const QString number = notes_.Add(std::move(text), kind, content_.HasUnnumberedNoteMark(),
                                      NoteMarkFormat(state.chars));
    if (!number.isEmpty()) content_.NumberNoteMarks(number);
}

void RtfTextWriter::AddNoteMark(const RtfCharState& chars) {
    FlushRun();
    content_.AddNoteMark(NoteMarkFormat(chars));
}

void RtfTextWriter::EndParagraph(const RtfGroupState& state, bool pageBreakAfter) {
    if (!recordings_.empty()) return RecordParagraph(state);
    WriteParagraphContent(TableLevel(state.para), state);
    builder_.EndParagraph(formats_.BlockFormat(state.para), formats_.CharFormat(state.chars), pageBreakAfter);
}

void RtfTextWriter::EndCell(int level, const RtfGroupState& state) {
    if (!recordings_.empty()) return RecordParagraph(state);
    WriteParagraphContent(level, state);
    builder_.EndCell(level, formats_.BlockFormat(state.para), RowDefinition(level));
}

void RtfTextWriter::EndRow(int level, const RtfGroupState& state) {
    FlushRun();
    if (!recordings_.empty()) {
        if (!content_.IsEmpty()) RecordParagraph(state);
        return;
    }
    // Text of a table paragraph left before \row without its \cell still belongs to the row.
    if (!content_.IsEmpty() && TableLevel(state.para) >= level) EndCell(level, state);
    builder_.EndRow(level, RowDefinition(level));
}

// Text boxes and notes that the document ends in end with it.
void RtfTextWriter::Finish(const RtfGroupState& state) {
    while (!recordings_.empty()) EndTextBox(state);
    FlushRun();
    if (!content_.IsEmpty()) WriteParagraphContent(TableLevel(state.para), state);
    builder_.Finish(formats_.BlockFormat(state.para));
    notes_.Write(builder_);
}

// Starts a new run when the character state differs from the one the current run was read in.
void RtfTextWriter::PrepareRun(const RtfCharState& chars) {
    if (chars == run_.State()) return;
    FlushRun();
    run_.SetState(chars);
}

void RtfTextWriter::FlushRun() {
    QString text = run_.Take();
    if (!text.isEmpty()) content_.AddText(std::move(text), formats_.CharFormat(run_.State()));
}

void RtfTextWriter::WriteParagraphContent(int level, const RtfGroupState& state) {
    FlushRun();
    builder_.EnterTableLevel(level, RowDefinition(level));
    content_.Write(builder_, formats_.BlockFormat(state.para), formats_.CharFormat(state.chars));
    content_.Clear();
}

QTextCharFormat RtfTextWriter::NoteMarkFormat(const RtfCharState& chars) {
    QTextCharFormat format = formats_.CharFormat(chars);
    format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    return format;
}

void RtfTextWriter::BeginRecording() {
    FlushRun();
    recordings_.push_back({std::exchange(content_, RtfParagraphContent()), {}});
}

void RtfTextWriter::RecordParagraph(const RtfGroupState& state) {
    FlushRun();
    recordings_.back().text.push_back({std::exchange(content_, RtfParagraphContent()),
                                       formats_.BlockFormat(state.para), formats_.CharFormat(state.chars)});
}

// The last paragraph of the text needs no mark.
RtfRecordedText RtfTextWriter::EndRecording(const RtfGroupState& state) {
    FlushRun();
    if (!content_.IsEmpty()) RecordParagraph(state);
    Recording recording = std::move(recordings_.back());
    recordings_.pop_back();
    content_ = std::move(recording.outer);
    return std::move(recording.text);
}
