/*
 * Reads the list tables and \pn definitions by group: OpenDestination records in the group's state
 * what its content is, and OnWord, AppendBytes and AppendCharacter then act on that destination.
 * List table content goes straight into lists_, while a \pn definition gathers in old_ and
 * oldFont_, which each new \pn group resets. CloseGroup completes a level or hands the gathered
 * definition to the paragraph, so it must be called when such a group ends, with both the closing
 * and the outer state.
 */
#include "platform/richtext/RtfNumberingReader.h"

#include "platform/base/CodePage.h"
#include "platform/richtext/RtfFontAndColorTables.h"

#include <algorithm>

bool RtfNumberingReader::OpenDestination(RtfKeyword keyword, RtfGroupState& state) {
    switch (keyword) {
    case RtfKeyword::OldNumbering: {
        // Taken before the destination is overwritten below: a \pn anywhere but in body text is
        // refused, and the caller then skips its group.
        const bool read = state.destination == RtfDestination::Text;
        state.destination = RtfDestination::OldNumbering;
        old_ = RtfOldNumbering();
        old_.kind = RtfOldNumbering::Body;
        // The text around the number keeps the font in force here until \pnfN names another.
        oldFont_ = state.chars.font;
        return read;
    }
    case RtfKeyword::OldNumberingBefore:
    case RtfKeyword::OldNumberingAfter: {
        const bool read = state.destination == RtfDestination::OldNumbering;
        state.destination = RtfDestination::OldNumberingText;
        state.textAfterNumber = keyword == RtfKeyword::OldNumberingAfter;
        return read;
    }
    default: return OpenListDestination(keyword, state);
    }
}

// The list table and the list override table are read in the document's header; their lists,
// levels and overrides each begin a group of their own.
bool RtfNumberingReader::OpenListDestination(RtfKeyword keyword, RtfGroupState& state) {
    const RtfDestination in = state.destination;
    if (keyword == RtfKeyword::ListTable) {
        state.destination = RtfDestination::ListTable;
        return in == RtfDestination::Text;
    }
    // A level is accepted as well as the table, because the level text and level numbers groups
    // open inside a level.
    if (in != RtfDestination::ListTable && in != RtfDestination::ListLevel) return false;
    switch (keyword) {
    case RtfKeyword::List: lists_.BeginList(); break;
    case RtfKeyword::ListOverrideEntry: lists_.BeginOverride(); break;
    case RtfKeyword::ListOverrideLevel: lists_.BeginOverrideLevel(); break;
    case RtfKeyword::ListLevel:
        lists_.BeginLevel();
        state.destination = RtfDestination::ListLevel;
        // The level's own indents and tabs must not build on those of the text around it, so its
        // paragraph state starts from the defaults.
        state.para = RtfParaState();
        break;
    case RtfKeyword::LevelText: state.destination = RtfDestination::LevelText; break;
    case RtfKeyword::LevelNumbers: state.destination = RtfDestination::LevelNumbers; break;
    default: break;
    }
    return true;
}

void RtfNumberingReader::OnWord(RtfKeyword keyword, int value, uint8_t style, RtfGroupState& state) {
    switch (state.destination) {
    case RtfDestination::ListTable:
    case RtfDestination::ListLevel: lists_.OnWord(keyword, value); break;
    case RtfDestination::OldNumbering: OnOldWord(keyword, value, style); break;
    default:
        if (keyword == RtfKeyword::ListOverride) state.para.list = value;
        // \ilvlN counts from 0, so the highest level kept is kLevels - 1; \pnlvlN in OnOldWord
        // counts from 1.
        if (keyword == RtfKeyword::ListLevelNumber) state.para.listLevel = std::clamp(value, 0, RtfLists::kLevels - 1);
        break;
    }
}

void RtfNumberingReader::OnOldWord(RtfKeyword keyword, int value, uint8_t style) {
    switch (keyword) {
    case RtfKeyword::OldLevel:
        old_.kind = RtfOldNumbering::Level;
        old_.level = std::clamp(value, 1, RtfLists::kLevels);
        break;
    case RtfKeyword::OldBody: old_.kind = RtfOldNumbering::Body; break;
    case RtfKeyword::OldBullet: old_.kind = RtfOldNumbering::Bullet; break;
    case RtfKeyword::OldContinued: old_.kind = RtfOldNumbering::Continued; break;
    case RtfKeyword::OldStyle: old_.style = RtfNumberStyle(style); break;
    case RtfKeyword::OldStart: old_.start = value; break;
    case RtfKeyword::OldFont: oldFont_ = value; break;
    default: break;
    }
}

// The text of \pntxtb and \pntxta is in the font that \pnfN names, often a symbol font's bullet.
void RtfNumberingReader::AppendBytes(std::string_view bytes, const RtfGroupState& state, int documentCodePage) {
    switch (state.destination) {
    case RtfDestination::LevelText: lists_.AppendLevelText(bytes); break;
    case RtfDestination::LevelNumbers: lists_.AppendLevelNumbers(bytes); break;
    case RtfDestination::OldNumberingText:
        // A run that would pass the limit is dropped whole, not cut: with 30 characters held, 2
        // bytes still fit but 3 are refused.
        if (OldText(state).size() + qsizetype(bytes.size()) <= kMaxOldNumberingText)
            decoder_.Append(OldText(state), bytes, fonts_.CodePage(oldFont_, documentCodePage));
        break;
    default: break;
    }
}

void RtfNumberingReader::AppendCharacter(char16_t character, const RtfGroupState& state) {
    if (state.destination == RtfDestination::LevelText) lists_.AppendLevelTextCharacter(character);
    if (state.destination == RtfDestination::OldNumberingText && OldText(state).size() < kMaxOldNumberingText)
        OldText(state).append(QChar(character));
}

void RtfNumberingReader::CloseGroup(const RtfGroupState& closing, RtfGroupState& outer, int documentCodePage) {
    // An inner group that only changes formatting has the same destination as the one around it,
    // so the level or definition is still open.
    if (closing.destination == outer.destination) return;
    if (closing.destination == RtfDestination::ListLevel) lists_.EndLevel(closing, fonts_, decoder_, documentCodePage);
    // The definition goes into the outer state because the closing one ends here, and the
    // paragraph's text follows in the outer group.
    if (closing.destination == RtfDestination::OldNumbering) outer.para.numbering = old_;
}
