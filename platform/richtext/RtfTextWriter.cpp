#include "platform/richtext/RtfTextWriter.h"

#include <algorithm>
#include <memory>
#include <utility>

RtfTextWriter::RtfTextWriter(QTextDocument& document, TextDecoder& decoder, const RtfFontTable& fonts,
                             const RtfColorTable& colors, RtfLists& lists, RtfNotes& notes)
    : builder_(document), formats_(fonts, colors), run_(decoder), lists_(lists), notes_(notes) {}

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

void RtfTextWriter::AppendText(const QString& text, const RtfCharState& chars) {
    PrepareRun(chars);
    for (const QChar c : text) run_.AppendCharacter(c.unicode());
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

// A text box or note whose group the document's own group is ends with the document, in Finish,
// before that group's end comes here.
void RtfTextWriter::EndTextBox(const RtfGroupState& state) {
    if (recordings_.empty()) return;
    auto box = std::make_shared<RtfRecordedText>(EndRecording(state));
    content_.AddTextBox(std::move(box));
}

void RtfTextWriter::EndNote(const RtfGroupState& state, RtfNotes::Kind kind) {
    if (recordings_.empty()) return;
    RtfRecordedText text = EndRecording(state);
    const QString number =
        notes_.Add(std::move(text), kind, content_.HasUnnumberedNoteMark(), NoteMarkFormat(state.chars));
    if (!number.isEmpty()) content_.NumberNoteMarks(number);
}

void RtfTextWriter::AddNoteMark(const RtfCharState& chars) {
    FlushRun();
    content_.AddNoteMark(NoteMarkFormat(chars));
}

void RtfTextWriter::EndParagraph(const RtfGroupState& state, bool pageBreakAfter) {
    if (!recordings_.empty()) return RecordParagraph(state);
    // The paragraph after a text box that ends its paragraph is the next one's already.
    if (WriteParagraphContent(TableLevel(state.para), state)) return;
    builder_.EndParagraph(BlockFormat(state.para), formats_.CharFormat(state.chars), pageBreakAfter);
}

void RtfTextWriter::EndCell(int level, const RtfGroupState& state) {
    if (!recordings_.empty()) return RecordParagraph(state);
    WriteParagraphContent(level, state);
    builder_.EndCell(level, BlockFormat(state.para), RowDefinition(level));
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
    builder_.Finish(BlockFormat(state.para));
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

bool RtfTextWriter::WriteParagraphContent(int level, const RtfGroupState& state) {
    FlushRun();
    AddListLabel(state);
    builder_.EnterTableLevel(level, RowDefinition(level));
    const bool endsInFrame = content_.Write(builder_, BlockFormat(state.para), formats_.CharFormat(state.chars));
    content_.Clear();
    return endsInFrame;
}

// Every paragraph of a list is counted; those whose writer wrote no label get one made.
void RtfTextWriter::AddListLabel(const RtfGroupState& state) {
    const QString label = lists_.Label(state.para);
    if (!label.isEmpty() && !content_.HasWrittenLabel()) content_.PrependLabel(label, formats_.CharFormat(state.chars));
}

const QTextBlockFormat& RtfTextWriter::BlockFormat(const RtfParaState& para) {
    return formats_.BlockFormat(lists_.WithLevelIndents(para));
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
    AddListLabel(state);
    recordings_.back().text.push_back(
        {std::exchange(content_, RtfParagraphContent()), BlockFormat(state.para), formats_.CharFormat(state.chars)});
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
