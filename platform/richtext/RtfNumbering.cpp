/*
 * Turns a number into label text in a given style, and maps list style codes to those styles.
 * RtfFormatNumber handles values below 1 itself, so the helpers can count on a positive number.
 */
#include "platform/richtext/RtfNumbering.h"

#include <array>
#include <utility>

namespace {

// Takes the largest value that fits, again and again; the table must stay in descending order,
// with pairs such as CM among the single letters. 1994 becomes M, CM, XC, IV.
QString Roman(int number) {
    static constexpr std::array<std::pair<int, const char*>, 13> kLetters = {{
        {1000, "M"},
        {900, "CM"},
        {500, "D"},
        {400, "CD"},
        {100, "C"},
        {90, "XC"},
        {50, "L"},
        {40, "XL"},
        {10, "X"},
        {9, "IX"},
        {5, "V"},
        {4, "IV"},
        {1, "I"},
    }};
    QString text;
    for (const auto& [value, letters] : kLetters) {
        for (; number >= value; number -= value) text += QLatin1String(letters);
    }
    return text;
}

// Word's letters: a .. z, then aa .. zz, and so on, the same letter repeated.
QString Letters(int number) {
    // Subtracting 1 first keeps 26 at a single Z, while 27 gives AA and 28 gives BB. The cap of
    // 100 letters bounds the label for huge numbers.
    const int repeats = (number - 1) / 26 + 1;
    return QString(std::min(repeats, 100), QChar(u'A' + (number - 1) % 26));
}

QString Ordinal(int number) {
    const int lastTwo = number % 100;
    const char* suffix = "th";
    // Numbers ending in 11 to 13 keep "th": 112 is 112th, but 121 is 121st.
    if (lastTwo < 11 || lastTwo > 13) {
        if (number % 10 == 1) suffix = "st";
        if (number % 10 == 2) suffix = "nd";
        if (number % 10 == 3) suffix = "rd";
    }
    return QString::number(number) + QLatin1String(suffix);
}

QString Symbols(int number) {
    static constexpr char16_t kSymbols[] = {u'*', u'\u2020', u'\u2021', u'\u00A7'};
    // The four symbols are used in turn, then doubled: 4 is a single section sign and 5 is two
    // asterisks.
    const int repeats = (number - 1) / 4 + 1;
    return QString(std::min(repeats, 100), QChar(kSymbols[(number - 1) % 4]));
}

}  // namespace

QString RtfFormatNumber(int number, RtfNumberStyle style) {
    // Zero and negative numbers are written as plain digits, since the letter and symbol helpers
    // would index with a negative remainder.
    if (number < 1) return style == RtfNumberStyle::None ? QString() : QString::number(number);
    switch (style) {
    case RtfNumberStyle::Decimal: break;
    case RtfNumberStyle::UpperRoman:
        // From 4000 on, Roman styles fall through to the decimal digits at the end.
        if (number < 4000) return Roman(number);
        break;
    case RtfNumberStyle::LowerRoman:
        if (number < 4000) return Roman(number).toLower();
        break;
    case RtfNumberStyle::UpperLetter: return Letters(number);
    case RtfNumberStyle::LowerLetter: return Letters(number).toLower();
    case RtfNumberStyle::Ordinal: return Ordinal(number);
    case RtfNumberStyle::LeadingZero: return number < 10 ? u'0' + QString::number(number) : QString::number(number);
    case RtfNumberStyle::Symbols: return Symbols(number);
    case RtfNumberStyle::None: return {};
    }
    return QString::number(number);
}

RtfNumberStyle RtfListNumberStyle(int levelNfc) {
    switch (levelNfc) {
    case 1: return RtfNumberStyle::UpperRoman;
    case 2: return RtfNumberStyle::LowerRoman;
    case 3: return RtfNumberStyle::UpperLetter;
    case 4: return RtfNumberStyle::LowerLetter;
    case 5: return RtfNumberStyle::Ordinal;
    case 9: return RtfNumberStyle::Symbols;
    case 22: return RtfNumberStyle::LeadingZero;
    case 23:
    case 255: return RtfNumberStyle::None;
    // Codes without a case of their own, 0 among them, are shown as decimals.
    default: return RtfNumberStyle::Decimal;
    }
}
