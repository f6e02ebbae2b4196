#include "platform/richtext/RtfTextWriter.h"

#include <algorithm>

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

void RtfTextWriter::EndParagraph(const RtfGroupState& state, bool pageBreakAfter) {
    WriteParagraphContent(TableLevel(state.para), state);
    builder_.EndParagraph(formats_.BlockFormat(state.para), formats_.CharFormat(state.chars), pageBreakAfter);
}

void RtfTextWriter::EndCell(int level, const RtfGroupState& state) {
    WriteParagraphContent(level, state);
    builder_.EndCell(level, formats_.BlockFormat(state.para), RowDefinition(level));
}

void RtfTextWriter::EndRow(int level, const RtfGroupState& state) {
    FlushRun();
    // Text of a table paragraph left before \row without its \cell still belongs to the row.
    if (!content_.IsEmpty() && TableLevel(state.para) >= level) EndCell(level, state);
    builder_.EndRow(level, RowDefinition(level));
}

void RtfTextWriter::Finish(const RtfGroupState& state) {
    FlushRun();
    if (!content_.IsEmpty()) WriteParagraphContent(TableLevel(state.para), state);
    builder_.Finish(formats_.BlockFormat(state.para));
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
    content_.WriteTo(builder_, formats_.BlockFormat(state.para), formats_.CharFormat(state.chars));
}
