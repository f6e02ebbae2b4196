// What text rich text gives: escapes, code pages, Unicode with its fallbacks, special characters,
// and the destinations whose text is not shown.
#include "RtfTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A case is a complete document with the full text expected from it; the description names the
// case when it fails.
struct TextCase {
    const char* what;
    std::string rtf;
    QString text;
};

// The check does not stop at a failure, so one run reports each case that differs.
void ExpectTexts(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextOf(*ReadRtf(c.rtf)), c.text);
    }
}

// The document's code page is always 1252, so a character outside it must come from the font's
// character set. The font name is a mere X: a case that depends on the name, such as Wingdings,
// writes its own font table.
std::string InFont(int charset, const std::string& text) {
    return "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset" + std::to_string(charset) + " X;}}\\f0 " + text + "}";
}

}  // namespace

// One space after a control word is swallowed and a second one is text, which is why "Bold" and
// "x" stay apart by a single space. A minus sign and digits belong to the word's number, so \i-1y
// leaves just the y. \line gives U+2028, a break within the paragraph, where \par gives a new one.
TEST(RtfText, EscapesAndControlWordDelimiters) {
    ExpectTexts({
        {"plain text", "{\\rtf1 Hello}", "Hello"},
        {"the space after a control word is its delimiter", "{\\rtf1\\b Bold\\b0  x}", "Bold x"},
        {"a digit or other character ends a word too", "{\\rtf1\\b0,x\\i-1y}", ",xy"},
        {"escaped braces and backslash", "{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d"},
        {"line breaks in the source are not text", "{\\rtf1 a\r\nb\nc}", "abc"},
        {"backslash before a line break is a paragraph", "{\\rtf1 a\\\nb}", "a\nb"},
        {"\\par and \\sect end paragraphs", "{\\rtf1 a\\par b\\sect c}", "a\nb\nc"},
        {"special characters", "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
         QString::fromUtf8("—–•‘’“”")},
        {"spaces and hyphens", "{\\rtf1 a\\~b\\-c\\_d}", QString::fromUtf8("a\u00A0b\u00ADc\u2011d")},
        {"tab and line break", "{\\rtf1 a\\tab b\\line c}", QString::fromUtf8("a\tb\u2028c")},
        {"unknown control words are ignored, their text kept", "{\\rtf1\\foo Bar\\baz12 x}", "Barx"},
    });
}

// Bytes have to be gathered before decoding, since a two-byte character may be written half as an
// escape and half as a plain letter: \'83A is the byte 83 and the letter A, together one
// character. The same byte e1 under two fonts gives two letters, so gathered bytes must be decoded
// before the font changes. For the Symbol font, -3913 + 65536 = 61623, or F0B7, whose low byte b7
// is the bullet.
TEST(RtfText, CodePagesOfFontsAndDocument) {
    ExpectTexts({
        {"\\ansicpg1251 without fonts", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", QString::fromUtf8("При")},
        {"raw 8-bit bytes decode the same way", "{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8}", QString::fromUtf8("При")},
        {"ANSI by default", "{\\rtf1\\ansi \\'e9}", QString::fromUtf8("é")},
        {"Russian font in a Western document", InFont(204, "\\'cf"), QString::fromUtf8("П")},
        {"ANSI font takes the document's code page",
         "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\'cf}", QString::fromUtf8("П")},
        {"Greek", InFont(161, "\\'e1"), QString::fromUtf8("α")},
        {"Turkish", InFont(162, "\\'fd"), QString::fromUtf8("ı")},
        {"Central European", InFont(238, "\\'b9"), QString::fromUtf8("ą")},
        {"Baltic", InFont(186, "\\'e0"), QString::fromUtf8("ą")},
        {"Hebrew", InFont(177, "\\'e0"), QString::fromUtf8("א")},
        {"Arabic", InFont(178, "\\'c7"), QString::fromUtf8("ا")},
        {"Japanese: a pair of bytes makes one character", InFont(128, "\\'82\\'a0"), QString::fromUtf8("あ")},
        {"Japanese trail byte written plainly", InFont(128, "\\'83A"), QString::fromUtf8("ア")},
        {"Simplified Chinese", InFont(134, "\\'c4\\'e3"), QString::fromUtf8("你")},
        {"Traditional Chinese", InFont(136, "\\'a7\\'41"), QString::fromUtf8("你")},
        {"Korean", InFont(129, "\\'b0\\'a1"), QString::fromUtf8("가")},
        {"\\cpg overrides the character set", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0\\cpg1251 X;}}\\f0 \\'cf}",
         QString::fromUtf8("П")},
        {"switching fonts switches code pages",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset161 B;}}\\f0\\'e1\\f1\\'e1}",
         QString::fromUtf8("бα")},
        {"Symbol font bullet", InFont(2, "\\'b7"), QString::fromUtf8("•")},
        {"Symbol font Greek", InFont(2, "a"), QString::fromUtf8("α")},
        {"Symbol font given as Unicode private use", InFont(2, "\\u-3913?"), QString::fromUtf8("•")},
        {"Wingdings square bullet", "{\\rtf1{\\fonttbl{\\f0\\fcharset2 Wingdings;}}\\f0\\'a7}", QString::fromUtf8("▪")},
    });
}

TEST(RtfText, UnicodeAndItsFallback) {
    ExpectTexts({
        {"\\u with the default one fallback character", "{\\rtf1 \\u1055?\\u1088?}", QString::fromUtf8("Пр")},
        {"negative values are counted from 65536", "{\\rtf1 \\u-255?}", QString::fromUtf8("！")},
        {"\\uc2 skips two, \\'hh counting as one", "{\\rtf1\\uc2 \\u1055\\'cf\\'f0x}", QString::fromUtf8("Пx")},
        {"\\uc0 skips nothing", "{\\rtf1\\uc0\\u1055 x}", QString::fromUtf8("Пx")},
        {"a control word counts as one", "{\\rtf1 \\u1055\\emdash x}", QString::fromUtf8("Пx")},
        {"plain bytes are counted one by one", "{\\rtf1\\uc3 \\u1055 abcd}", QString::fromUtf8("Пd")},
        {"\\uc belongs to its group", "{\\rtf1{\\uc2\\u1055??}\\u1056?}", QString::fromUtf8("ПР")},
        {"a group boundary ends the fallback", "{\\rtf1\\uc3{\\u1055?}x}", QString::fromUtf8("Пx")},
        {"surrogate pair joined", "{\\rtf1 \\u-10179?\\u-8694?}", QString::fromUtf8("😊")},
        {"lone high surrogate", "{\\rtf1 \\u-10179?x}", QString::fromUtf8("\uFFFDx")},
        {"lone low surrogate", "{\\rtf1 \\u-8694?x}", QString::fromUtf8("\uFFFDx")},
        {"out of range", "{\\rtf1 \\u99999999999?x}", QString::fromUtf8("\uFFFDx")},
        {"Unicode version of \\upr", "{\\rtf1{\\upr{A}{\\*\\ud{\\u1055?}}}}", QString::fromUtf8("П")},
    });
}

// Skipping a group still means reading it: after \bin3 the next three braces are data and the
// fourth closes the group, so a plain count of braces would end in the wrong place. Labels in
// \listtext and \pntext are shown, except one that holds nothing but white space, which goes
// together with its tab. The \pn group repeats the bullet as a property, and showing it as well
// would double the bullet.
TEST(RtfText, DestinationsThatAreNotShown) {
    ExpectTexts({
        {"tables of the header",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s0 Normal;}}A}", "A"},
        {"document properties", "{\\rtf1{\\info{\\title T}{\\author W}}A}", "A"},
        {"headers, footers, comments", "{\\rtf1{\\header H}{\\footer F}B{\\*\\annotation N}C}", "BC"},
        {"unknown \\* destination", "{\\rtf1 a{\\*\\unknown {nested} text}b}", "ab"},
        {"known \\* destination", "{\\rtf1 a{\\*\\generator W;}b}", "ab"},
        {"\\bin data inside a skipped group may hold braces", "{\\rtf1 a{\\*\\foo\\bin3 }}}}b}", "ab"},
        {"\\bin data outside pictures is not text", "{\\rtf1 a\\bin2 xyb}", "ab"},
        {"hidden text", "{\\rtf1 a{\\v hidden}b\\v c\\v0 d}", "abd"},
        {"list numbers written as text", "{\\rtf1{\\listtext\\pard\\plain 1.\\tab}Item}", "1.\tItem"},
        {"a label without a number is not shown", "{\\rtf1 a{\\listtext\\pard\\plain {\\b\\tab} }Item}", "aItem"},
        {"WordPad bullets",
         "{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}Item}",
         QString::fromUtf8("•\tItem")},
        {"other fields show their result", "{\\rtf1 p{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}}", "p7"},
        {"embedded object shows its result, not its data",
         "{\\rtf1{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result R}}}", "R"},
        {"nested table fallback", "{\\rtf1 a{\\nonesttables\\par}b}", "ab"},
    });
}
