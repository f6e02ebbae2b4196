#pragma once

#include <QString>

// How list labels and note marks write their numbers.
enum class RtfNumberStyle {
    Decimal,      // 1, 2, 3
    UpperRoman,   // I, II, III
    LowerRoman,   // i, ii, iii
    UpperLetter,  // A, B, ... Z, AA, BB
    LowerLetter,  // a, b, ... z, aa, bb
    Ordinal,      // 1st, 2nd, 3rd
    LeadingZero,  // 01, 02, ... 10
    Symbols,      // *, †, ‡, §, then doubled: **, ††
    None,         // no number (a bullet, or nothing)
};

// The number in that style. Numbers below 1 are written as decimals, and so are roman numbers from
// 4000 on, which the style has no letters for.
QString RtfFormatNumber(int number, RtfNumberStyle style);

// The style of a list level's \levelnfcN (and \pn's words map to the same).
RtfNumberStyle RtfListNumberStyle(int levelNfc);
