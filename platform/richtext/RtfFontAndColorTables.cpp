/*
 * Builds the font and colour tables from the control words and text of their groups and answers
 * lookups by number. A font entry is opened by its number, gathers properties and raw name bytes,
 * and is closed by EndName, which decodes the name. A colour entry gathers components until
 * EndEntry stores it, so its index is its position in the table.
 */
#include "platform/richtext/RtfFontAndColorTables.h"

#include "platform/base/CodePage.h"

#include <algorithm>

void RtfFontTable::Begin(int number) {
    current_ = number;
    // An entry that already exists is kept with its name and properties, so a repeated number
    // continues it.
    fonts_.try_emplace(number);
}

RtfFontTable::Font* RtfFontTable::Current() {
    // Null when no entry has the current number; the callers then drop the word or text they were
    // given.
    const auto found = fonts_.find(current_);
    return found == fonts_.end() ? nullptr : &found->second;
}

void RtfFontTable::OnWord(RtfKeyword keyword, int value) {
    if (keyword == RtfKeyword::Font) return Begin(value);
    Font* font = Current();
    if (!font) return;
    switch (keyword) {
    case RtfKeyword::FontCharset: font->charset = value; break;
    case RtfKeyword::FontCodePage: font->codePage = value; break;
    case RtfKeyword::FontFamilyRoman: font->family = QFont::Serif; break;
    case RtfKeyword::FontFamilySwiss: font->family = QFont::SansSerif; break;
    case RtfKeyword::FontFamilyModern: font->family = QFont::Monospace; break;
    case RtfKeyword::FontFamilyScript: font->family = QFont::Cursive; break;
    case RtfKeyword::FontFamilyDecor: font->family = QFont::Decorative; break;
    default: break;
    }
}

void RtfFontTable::AppendNameBytes(std::string_view bytes) {
    if (Font* font = Current()) font->undecoded.append(bytes);
}

void RtfFontTable::AppendNameCharacter(char16_t character, TextDecoder& decoder, int documentCodePage) {
    Font* font = Current();
    if (!font) return;
    // Bytes that came earlier are decoded first, or the character would land in front of them.
    DecodeName(*font, decoder, documentCodePage);
    font->name.append(QChar(character));
}

void RtfFontTable::EndName(TextDecoder& decoder, int documentCodePage) {
    if (Font* font = Current()) {
        DecodeName(*font, decoder, documentCodePage);
        font->name = font->name.trimmed();
    }
    // Must come after DecodeName, which uses current_ to find the code page.
    current_ = -1;
}

void RtfFontTable::DecodeName(Font& font, TextDecoder& decoder, int documentCodePage) {
    // A symbol font's own table maps letters to glyphs; its name is still written in letters.
    const int codePage = font.charset == 2 ? documentCodePage : CodePage(current_, documentCodePage);
    // Decoding waits until here, so a charset or code page word that follows the first name bytes
    // still counts for them.
    decoder.Append(font.name, font.undecoded, codePage);
    font.undecoded.clear();
}

const RtfFontTable::Font* RtfFontTable::Find(int number) const {
    const auto found = fonts_.find(number);
    return found == fonts_.end() ? nullptr : &found->second;
}

int RtfFontTable::CodePage(int number, int documentCodePage) const {
    const Font* font = Find(number);
    if (!font) return documentCodePage;
    // An explicit \cpgN wins over the charset; zero or a negative value counts as not given.
    if (font->codePage > 0) return font->codePage;
    const int codePage = CodePage::FromCharset(font->charset, documentCodePage);
    // This choice depends on the decoded name, so it is of use only once the name is complete;
    // DecodeName does not come this way for charset 2.
    return codePage == CodePage::kSymbol ? CodePage::ForSymbolFont(font->name) : codePage;
}

void RtfColorTable::OnWord(RtfKeyword keyword, int value) {
    if (keyword == RtfKeyword::Red) SetComponent(red_, value);
    if (keyword == RtfKeyword::Green) SetComponent(green_, value);
    if (keyword == RtfKeyword::Blue) SetComponent(blue_, value);
}

void RtfColorTable::EndEntry() {
    // given_ tells \red0\green0\blue0; which is black, from a bare ';' which is the automatic
    // colour. Components left out of a given entry are 0.
    colors_.append(given_ ? QColor(red_, green_, blue_) : QColor());
    red_ = green_ = blue_ = 0;
    given_ = false;
}

QColor RtfColorTable::At(int index) const { return index >= 0 && index < colors_.size() ? colors_[index] : QColor(); }

void RtfColorTable::SetComponent(int& component, int value) {
    // Out-of-range values are brought to the nearest end, 300 to 255, because QColor treats them
    // as an invalid colour, which here would mean automatic.
    component = std::clamp(value, 0, 255);
    given_ = true;
}
