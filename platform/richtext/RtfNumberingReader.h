#pragma once

#include "platform/richtext/RtfKeywords.h"
#include "platform/richtext/RtfLists.h"
#include "platform/richtext/RtfState.h"

#include <cstdint>
#include <string_view>

class RtfFontTable;
class TextDecoder;

// Reads what numbers paragraphs: the list table and the list override table into the lists, a
// paragraph's list (\lsN) and level (\ilvlN) into its state, and a paragraph's older definition
// (\pn, with its \pntxtb and \pntxta) into its state when the definition's group ends.
class RtfNumberingReader {
public:
    // The text a \pn definition puts before or after its number: a bullet or a few characters.
    static constexpr qsizetype kMaxOldNumberingText = 32;

    RtfNumberingReader(RtfLists& lists, const RtfFontTable& fonts, TextDecoder& decoder)
        : lists_(lists), fonts_(fonts), decoder_(decoder) {}

    // A destination word of the list tables or of \pn; false when its group is to be skipped.
    bool OpenDestination(RtfKeyword keyword, RtfGroupState& state);
    void OnWord(RtfKeyword keyword, int value, uint8_t style, RtfGroupState& state);
    // Text in a level text, level numbers, \pntxtb or \pntxta.
    void AppendBytes(std::string_view bytes, const RtfGroupState& state, int documentCodePage);
    void AppendCharacter(char16_t character, const RtfGroupState& state);
    // A group of a list level or of \pn ends, back in outer.
    void CloseGroup(const RtfGroupState& closing, RtfGroupState& outer, int documentCodePage);

private:
    bool OpenListDestination(RtfKeyword keyword, RtfGroupState& state);
    void OnOldWord(RtfKeyword keyword, int value, uint8_t style);
    QString& OldText(const RtfGroupState& state) { return state.textAfterNumber ? old_.after : old_.before; }

    RtfLists& lists_;
    const RtfFontTable& fonts_;
    TextDecoder& decoder_;
    RtfOldNumbering old_;  // the \pn definition being read
    int oldFont_ = -1;     // its \pnfN
};
