#pragma once

#include "platform/richtext/RtfKeywords.h"
#include "platform/richtext/RtfState.h"
#include "platform/richtext/RtfTokenizer.h"

struct RtfRowDefinition;
class RtfColorTable;

// What the words of character, paragraph and table-row formatting do to the state they describe.
// Words that mark an end (\par, \cell, \row ...) are not properties and change nothing here.

// Word allows 64 tab stops a paragraph; more only come from damaged or hostile files.
constexpr qsizetype kRtfMaxTabStops = 64;

// \plain goes back to the document's default font, defaultFont.
void ApplyCharacterWord(RtfCharState& chars, RtfKeyword keyword, const RtfToken& token, int defaultFont);
void ApplyParagraphWord(RtfParaState& para, RtfKeyword keyword, const RtfToken& token);
void ApplyRowWord(RtfRowDefinition& row, RtfKeyword keyword, int value, const RtfColorTable& colors);
