/*
 * Turns bytes of a Windows code page into UTF-16, and picks the page from a font's character set
 * number or name. TextDecoder::Append sends UTF-8 to Qt, other multi-byte pages to a converter,
 * and the rest through a table with one character for each byte value. Tables and converters are
 * made on first use and kept in the decoder's two maps, so reusing one object saves building them
 * again. The maps have no lock, so threads that share a decoder must take turns.
 */
#include "platform/base/CodePage.h"

#include "platform/base/CodePageTables.h"
#include "platform/base/MultiByteDecoder.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

// The Symbol font's layout from 0x20 on (Adobe's Symbol encoding, with the euro Windows adds at
// 0xA0). Bytes it leaves undefined keep the private-use code Windows gives them.
// clang-format off
constexpr char16_t kSymbolFromSpace[224] = {
    // 0x20
    u' ', u'!', u'\u2200', u'#', u'\u2203', u'%', u'&', u'\u220B', u'(', u')', u'\u2217', u'+', u',',
    u'\u2212', u'.', u'/',
    // 0x30
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    // 0x40
    u'\u2245', u'\u0391', u'\u0392', u'\u03A7', u'\u0394', u'\u0395', u'\u03A6', u'\u0393', u'\u0397',
    u'\u0399', u'\u03D1', u'\u039A', u'\u039B', u'\u039C', u'\u039D', u'\u039F',
    // 0x50
    u'\u03A0', u'\u0398', u'\u03A1', u'\u03A3', u'\u03A4', u'\u03A5', u'\u03C2', u'\u03A9', u'\u039E',
    u'\u03A8', u'\u0396', u'[', u'\u2234', u']', u'\u22A5', u'_',
    // 0x60
    u'\u203E', u'\u03B1', u'\u03B2', u'\u03C7', u'\u03B4', u'\u03B5', u'\u03C6', u'\u03B3', u'\u03B7',
    u'\u03B9', u'\u03D5', u'\u03BA', u'\u03BB', u'\u03BC', u'\u03BD', u'\u03BF',
    // 0x70
    u'\u03C0', u'\u03B8', u'\u03C1', u'\u03C3', u'\u03C4', u'\u03C5', u'\u03D6', u'\u03C9', u'\u03BE',
    u'\u03C8', u'\u03B6', u'{', u'|', u'}', u'\u223C', u'\uF07F',
    // 0x80
    u'\uF080', u'\uF081', u'\uF082', u'\uF083', u'\uF084', u'\uF085', u'\uF086', u'\uF087', u'\uF088',
    u'\uF089', u'\uF08A', u'\uF08B', u'\uF08C', u'\uF08D', u'\uF08E', u'\uF08F',
    // 0x90
    u'\uF090', u'\uF091', u'\uF092', u'\uF093', u'\uF094', u'\uF095', u'\uF096', u'\uF097', u'\uF098',
    u'\uF099', u'\uF09A', u'\uF09B', u'\uF09C', u'\uF09D', u'\uF09E', u'\uF09F',
    // 0xA0
    u'\u20AC', u'\u03D2', u'\u2032', u'\u2264', u'\u2044', u'\u221E', u'\u0192', u'\u2663', u'\u2666',
    u'\u2665', u'\u2660', u'\u2194', u'\u2190', u'\u2191', u'\u2192', u'\u2193',
    // 0xB0
    u'\u00B0', u'\u00B1', u'\u2033', u'\u2265', u'\u00D7', u'\u221D', u'\u2202', u'\u2022', u'\u00F7',
    u'\u2260', u'\u2261', u'\u2248', u'\u2026', u'\u23D0', u'\u23AF', u'\u21B5',
    // 0xC0
    u'\u2135', u'\u2111', u'\u211C', u'\u2118', u'\u2297', u'\u2295', u'\u2205', u'\u2229', u'\u222A',
    u'\u2283', u'\u2287', u'\u2284', u'\u2282', u'\u2286', u'\u2208', u'\u2209',
    // 0xD0
    u'\u2220', u'\u2207', u'\u00AE', u'\u00A9', u'\u2122', u'\u220F', u'\u221A', u'\u22C5', u'\u00AC',
    u'\u2227', u'\u2228', u'\u21D4', u'\u21D0', u'\u21D1', u'\u21D2', u'\u21D3',
    // 0xE0
    u'\u25CA', u'\u2329', u'\u00AE', u'\u00A9', u'\u2122', u'\u2211', u'\u239B', u'\u239C', u'\u239D',
    u'\u23A1', u'\u23A2', u'\u23A3', u'\u23A7', u'\u23A8', u'\u23A9', u'\u23AA',
    // 0xF0
    u'\uF0F0', u'\u232A', u'\u222B', u'\u2320', u'\u23AE', u'\u2321', u'\u239E', u'\u239F', u'\u23A0',
    u'\u23A4', u'\u23A5', u'\u23A6', u'\u23AB', u'\u23AC', u'\u23AD', u'\uF0FF',
};
// clang-format on

// The Wingdings glyphs that word processors offer as list bullets; the rest keep their
// private-use codes, as a system without the font shows them.
struct GlyphMapping {
    unsigned char byte;
    char16_t character;
};
// SingleByteTable lays these over the private-use codes, so a byte missing here, such as 0x41,
// stays U+F041.
constexpr GlyphMapping kWingdingsBullets[] = {
    {0x6C, u'\u25CF'}, {0x6E, u'\u25A0'}, {0x71, u'\u2751'}, {0x75, u'\u25C6'}, {0x76, u'\u2756'},
    {0x9F, u'\u2022'}, {0xA7, u'\u25AA'}, {0xA8, u'\u25FB'}, {0xD8, u'\u27A2'}, {0xE0, u'\u27A2'},
    {0xFB, u'\u2717'}, {0xFC, u'\u2713'}, {0xFE, u'\u2611'},
};

}  // namespace

namespace CodePage {

// An unknown number is no error: like 0 and 1, it gives the document's page.
int FromCharset(int charset, int documentCodePage) {
    switch (charset) {
    case 2: return kSymbol;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177:
    case 181: return 1255;
    case 178:
    case 179:
    case 180: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return documentCodePage;
    }
}

// Only the start of the name is compared, so "wingdings 2" gets the Wingdings table too; any other
// name gets Symbol's.
int ForSymbolFont(const QString& fontName) {
    return fontName.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive) ? kWingdings : kSymbol;
}

// UTF-8 counts as multi-byte here, though Append deals with it before it asks.
bool IsMultiByte(int codePage) {
    switch (codePage) {
    case 932:
    case 936:
    case 949:
    case 950:
    case 1361:
    case 65001: return true;
    default: return false;
    }
}

}  // namespace CodePage

// Defined here, where MultiByteDecoder is a complete type, because the map's unique_ptr needs that
// to delete one.
TextDecoder::TextDecoder() = default;
TextDecoder::~TextDecoder() = default;

void TextDecoder::Append(QString& text, std::string_view bytes, int codePage) {
    if (bytes.empty()) return;
    // A new stateless decoder for each run carries nothing over, so a character must not be split
    // between two calls.
    if (codePage == kUtf8) {
        text += QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless)
                    .decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        return;
    }
    if (CodePage::IsMultiByte(codePage)) {
        if (MultiByteDecoder* decoder = MultiByte(codePage)) {
            text += decoder->Decode(bytes);
            return;
        }
        codePage = CodePage::kAnsi;  // a page this system cannot read is read as Windows' Western page
    }
    const Table& table = SingleByteTable(codePage);
    const qsizetype start = text.size();
    // Each byte gives exactly one UTF-16 unit, so the text grows once by the byte count and is
    // then filled in place.
    text.resize(start + qsizetype(bytes.size()));
    QChar* out = text.data() + start;
    // char may be signed; without the cast, byte 0xE0 could become index -32.
    for (const char byte : bytes) *out++ = QChar(table[static_cast<unsigned char>(byte)]);
}

// The low byte of the code is the font's own byte: U+F0B7 on the Symbol page looks up 0xB7 and
// gives U+2022.
char16_t TextDecoder::SymbolCharacter(int codePage, char16_t privateUse) {
    return SingleByteTable(codePage)[privateUse & 0xFF];
}

// The reference stays good as long as the decoder lives, since a table is never replaced or
// dropped once built.
const TextDecoder::Table& TextDecoder::SingleByteTable(int codePage) {
    auto& slot = tables_[codePage];
    if (slot) return *slot;
    slot = std::make_unique<Table>();
    Table& table = *slot;
    if (codePage == CodePage::kSymbol || codePage == CodePage::kWingdings) {
        // The order matters: every byte first gets its private-use code, then controls and space
        // become themselves, and last the known glyphs overwrite what they cover.
        for (int byte = 0; byte < 256; ++byte) table[byte] = char16_t(0xF000 + byte);
        for (int byte = 0; byte <= 0x20; ++byte) table[byte] = char16_t(byte);
        if (codePage == CodePage::kSymbol) {
            // The 224 entries fill 0x20 to 0xFF exactly.
            std::copy(std::begin(kSymbolFromSpace), std::end(kSymbolFromSpace), table.begin() + 0x20);
        } else {
            for (const auto& [byte, character] : kWingdingsBullets) table[byte] = character;
        }
        return table;
    }
    const char16_t* high = CodePageTables::HighHalf(codePage);
    // An unlisted page borrows the Western upper half, and the result is kept under the number
    // asked for. The copy below needs the Western page itself to be listed.
    if (!high) high = CodePageTables::HighHalf(CodePage::kAnsi);
    for (int byte = 0; byte < 0x80; ++byte) table[byte] = char16_t(byte);
    std::copy(high, high + 0x80, table.begin() + 0x80);
    return table;
}

// A page without a converter leaves an empty slot behind, so the system is asked once and later
// calls get nullptr straight away. The map keeps ownership of what is returned.
MultiByteDecoder* TextDecoder::MultiByte(int codePage) {
    auto [slot, added] = decoders_.try_emplace(codePage);
    if (added) {
        auto decoder = std::make_unique<MultiByteDecoder>(codePage);
        if (decoder->IsValid()) slot->second = std::move(decoder);
    }
    return slot->second.get();
}
