// Character and paragraph formatting: what each control word does to the text it applies to.
#include "RtfTestSupport.h"

#include <QTextBlock>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// The document's group is left open here, so each test adds its body and then the closing brace.
// The colour table starts with an empty entry, which makes 0 the automatic colour, 1 red and 2
// blue. Font 0 is the default through \\deff0, and font 2 has the symbol character set.
const std::string kHeader =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}{\\f2\\fcharset2 Symbol;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";

// The predicates are generic lambdas; std::function fixes their argument to a const
// QTextCharFormat&, so one list can hold them all.
struct CharCase {
    const char* what;
    std::string body;  // after the header; the text "X" is checked
    std::function<bool(const QTextCharFormat&)> holds;
};

// The body may hold other paragraphs around the one with "X". That lets a case show where a
// property starts or stops to count, as in "\\qc a\\par\\pard X\\par", where the centring must not
// reach the second paragraph.
struct BlockCase {
    const char* what;
    std::string body;  // the paragraph holding "X" is checked
    std::function<bool(const QTextBlockFormat&)> holds;
};

}  // namespace

// Cases that turn a property off turn it on first, as in "\\b\\b0 X"; otherwise the default alone
// would let them pass. The space after the last control word ends that word and is no part of the
// text.
TEST(RtfFormatting, CharacterProperties) {
    const std::vector<CharCase> cases = {
        {"plain", "X", [](auto& f) { return f.fontWeight() == QFont::Normal && !f.fontItalic(); }},
        {"bold", "\\b X", [](auto& f) { return f.fontWeight() == QFont::Bold; }},
        {"bold off", "\\b\\b0 X", [](auto& f) { return f.fontWeight() == QFont::Normal; }},
        {"italic", "\\i X", [](auto& f) { return f.fontItalic(); }},
        {"underline", "\\ul X", [](auto& f) { return f.underlineStyle() == QTextCharFormat::SingleUnderline; }},
        {"\\ulnone", "\\ul\\ulnone X", [](auto& f) { return f.underlineStyle() == QTextCharFormat::NoUnderline; }},
        {"\\ul0", "\\ul\\ul0 X", [](auto& f) { return f.underlineStyle() == QTextCharFormat::NoUnderline; }},
        {"wavy underline", "\\ulwave X", [](auto& f) { return f.underlineStyle() == QTextCharFormat::WaveUnderline; }},
        {"strike", "\\strike X", [](auto& f) { return f.fontStrikeOut(); }},
        {"superscript", "\\super X",
         [](auto& f) { return f.verticalAlignment() == QTextCharFormat::AlignSuperScript; }},
        {"subscript", "\\sub X", [](auto& f) { return f.verticalAlignment() == QTextCharFormat::AlignSubScript; }},
        {"\\nosupersub", "\\super\\nosupersub X",
         [](auto& f) { return f.verticalAlignment() == QTextCharFormat::AlignNormal; }},
        {"default font", "X",
         [](auto& f) { return f.fontFamilies().toStringList() == QStringList{"Times New Roman"}; }},
        {"\\f picks from the font table", "\\f1 X",
         [](auto& f) { return f.fontFamilies().toStringList() == QStringList{"Arial"}; }},
        {"default size is 12 points", "X", [](auto& f) { return f.fontPointSize() == 12; }},
        {"\\fs is in half-points", "\\fs21 X", [](auto& f) { return f.fontPointSize() == 10.5; }},
        {"\\cf picks from the colour table", "\\cf1 X",
         [](auto& f) { return f.foreground().color() == QColor(255, 0, 0); }},
        {"\\cf0 is the automatic colour", "\\cf1\\cf0 X",
         [](auto& f) { return f.foreground().style() == Qt::NoBrush; }},
        {"\\cb", "\\cb2 X", [](auto& f) { return f.background().color() == QColor(0, 0, 255); }},
        {"\\highlight", "\\highlight1 X", [](auto& f) { return f.background().color() == QColor(255, 0, 0); }},
        {"\\chcbpat", "\\chcbpat2 X", [](auto& f) { return f.background().color() == QColor(0, 0, 255); }},
        {"colour beyond the table", "\\cf9 X", [](auto& f) { return f.foreground().style() == Qt::NoBrush; }},
        {"all capitals", "\\caps X", [](auto& f) { return f.fontCapitalization() == QFont::AllUppercase; }},
        {"\\plain resets", "\\b\\i\\ul\\f1\\fs40\\cf1\\plain X",
         [](auto& f) {
             // Everything tested here was changed before \\plain, so each part shows a real reset:
             // \\fs40 had made the size 20 points, and it must be back at 12.
             return f.fontWeight() == QFont::Normal && !f.fontItalic() && !f.fontUnderline() &&
                    f.fontPointSize() == 12 && f.fontFamilies().toStringList() == QStringList{"Times New Roman"} &&
                    f.foreground().style() == Qt::NoBrush;
         }},
        {"a group restores what it changed", "{\\b\\i a}X",
         [](auto& f) { return f.fontWeight() == QFont::Normal && !f.fontItalic(); }},
        {"a group inherits", "\\b{\\i X}", [](auto& f) { return f.fontWeight() == QFont::Bold && f.fontItalic(); }},
    };
    for (const CharCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case, so no formatting carries over from the case before.
        const auto document = ReadRtf(kHeader + c.body + "}");
        EXPECT_TRUE(c.holds(FormatOf(*document, "X")));
    }
}

TEST(RtfFormatting, SymbolFontCharactersAreShownInTheTextFont) {
    // The Symbol font's X is a capital xi; no font is named for it, so the default font draws it.
    const auto document = ReadRtf(kHeader + "\\f2 X}");
    // The letter in the file is X, but the text holds the Greek capital, so the format below has
    // to be looked up by that character.
    EXPECT_EQ(TextOf(*document), QString::fromUtf8("Ξ"));
    // The property must be absent, not merely different: naming the symbol font for a character
    // already turned into Unicode could draw another glyph.
    EXPECT_FALSE(FormatOf(*document, QString::fromUtf8("Ξ")).hasProperty(QTextFormat::FontFamilies));
}

TEST(RtfFormatting, RunsKeepTheirOwnFormat) {
    // Each letter adds one change to the state before it: a is plain, b bold, c bold and italic.
    // \\b0 then takes away the bold alone, so d stays italic.
    const auto document = ReadRtf(kHeader + "a\\b b\\i c\\b0 d}");
    EXPECT_EQ(TextOf(*document), "abcd");
    EXPECT_EQ(FormatOf(*document, "a").fontWeight(), QFont::Normal);
    EXPECT_EQ(FormatOf(*document, "b").fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatOf(*document, "c").fontItalic() && FormatOf(*document, "c").fontWeight() == QFont::Bold);
    EXPECT_TRUE(FormatOf(*document, "d").fontItalic() && FormatOf(*document, "d").fontWeight() == QFont::Normal);
}

// More states than the reader keeps formats for, each met again after the others.
TEST(RtfFormatting, RunsTakeTheFormatOfTheirStateWhateverCameBefore) {
    // Twelve sizes, gone through twice with different letters. Size 3, for example, writes \\fs26
    // before "d" in the first pass and again before "p" in the second, with eleven other sizes in
    // between. A format kept from the first pass and mixed up with another would show as a wrong
    // size on the second letter.
    std::string body;
    for (const char* pass : {"abcdefghijkl", "mnopqrstuvwx"})
        for (int size = 0; size < 12; ++size) body += "\\fs" + std::to_string(20 + 2 * size) + " " + pass[size];
    const auto sizes = ReadRtf(kHeader + body + "}");
    // \\fs counts half-points, so 20 + 2 * size in the file is 10 + size points here: \\fs20 gives
    // 10 and \\fs42 gives 21.
    for (int size = 0; size < 12; ++size) {
        SCOPED_TRACE(size);
        EXPECT_EQ(FormatOf(*sizes, QString(QChar(u'a' + size))).fontPointSize(), 10 + size);
        EXPECT_EQ(FormatOf(*sizes, QString(QChar(u'm' + size))).fontPointSize(), 10 + size);
    }
}

// Examples of the lengths below: \\li720 is 720 / 15 = 48 pixels, \\fi-360 is -24 and \\sb120 is
// 8. A negative \\sl asks for an exact height, so \\sl-300 is a fixed 20 pixels. Paragraph
// properties are those in force when the paragraph ends, which is why "X\\qc\\par" is centred
// although \\qc comes after the text.
TEST(RtfFormatting, ParagraphProperties) {
    // Lengths are twips: 15 of them make a pixel at 96 pixels per inch.
    const std::vector<BlockCase> cases = {
        {"left by default", "X", [](auto& f) { return f.alignment() == Qt::AlignLeft; }},
        {"\\qr", "\\qr X", [](auto& f) { return f.alignment() == Qt::AlignRight; }},
        {"\\qc", "\\qc X", [](auto& f) { return f.alignment() == Qt::AlignHCenter; }},
        {"\\qj", "\\qj X", [](auto& f) { return f.alignment() == Qt::AlignJustify; }},
        {"indents", "\\li720\\ri300\\fi-360 X",
         [](auto& f) { return f.leftMargin() == 48 && f.rightMargin() == 20 && f.textIndent() == -24; }},
        {"space before and after", "\\sb120\\sa240 X",
         [](auto& f) { return f.topMargin() == 8 && f.bottomMargin() == 16; }},
        {"line spacing as a multiple", "\\sl276\\slmult1 X",
         [](auto& f) {
             // With \\slmult1 the value counts in 240ths of a single line: 276 / 240 is 1.15, or
             // 115 percent. It is rounded because the quotient need not be exact in floating
             // point.
             return f.lineHeightType() == QTextBlockFormat::ProportionalHeight && qRound(f.lineHeight()) == 115;
         }},
        {"exact line spacing", "\\sl-300 X",
         [](auto& f) { return f.lineHeightType() == QTextBlockFormat::FixedHeight && f.lineHeight() == 20; }},
        {"tab stops", "\\tx720\\tx1440 X",
         [](auto& f) { return f.tabPositions().size() == 2 && f.tabPositions()[1].position == 96; }},
        // Qt counts tab positions from the start of the first line, here 360 twips in.
        {"a hanging indent is a tab stop", "\\li720\\fi-360\\tx1440 X",
         [](auto& f) {
             // The first line starts at 720 - 360 = 360 twips. The hanging indent's own stop at
             // 720 is then (720 - 360) / 15 = 24 pixels from there, and \\tx1440 is (1440 - 360) /
             // 15 = 72. Without that subtraction the stops would be 48 and 96.
             return f.tabPositions().size() == 2 && f.tabPositions()[0].position == 24 &&
                    f.tabPositions()[1].position == 72;
         }},
        {"stops before the first line are of no use", "\\li720\\tx360 X",
         [](auto& f) { return f.tabPositions().isEmpty(); }},
        {"\\pard resets", "\\qc\\li720\\pard X",
         [](auto& f) { return f.alignment() == Qt::AlignLeft && f.leftMargin() == 0; }},
        {"the properties in force at \\par count", "X\\qc\\par",
         [](auto& f) { return f.alignment() == Qt::AlignHCenter; }},
        {"each paragraph its own", "\\qc a\\par\\pard X\\par", [](auto& f) { return f.alignment() == Qt::AlignLeft; }},
        {"the last paragraph needs no mark", "\\qr X", [](auto& f) { return f.alignment() == Qt::AlignRight; }},
        {"\\page breaks the page before the next paragraph", "a\\page X",
         [](auto& f) { return f.pageBreakPolicy() == QTextFormat::PageBreak_AlwaysBefore; }},
        {"only before that one", "a\\page b\\par X",
         [](auto& f) { return f.pageBreakPolicy() == QTextFormat::PageBreak_Auto; }},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The closing brace also ends the last paragraph, so bodies without a final \\par still
        // have their properties applied.
        const auto document = ReadRtf(kHeader + c.body + "}");
        EXPECT_TRUE(c.holds(BlockFormatOf(*document, "X")));
    }
}

TEST(RtfFormatting, DefaultTabStopFollowsDeftab) {
    const auto document = ReadRtf("{\\rtf1\\deftab1440 a}");
    // 1440 twips are 96 pixels. The distance is read from the document's default text option,
    // since it holds for the whole document and not for one paragraph.
    EXPECT_EQ(document->defaultTextOption().tabStopDistance(), 96);
}
