#pragma once

#include <QString>
#include <array>
#include <map>
#include <memory>
#include <string_view>

// Windows code pages, as rich text, metafiles and plain-text help name them. Bytes mean characters
// of the current font's code page; fonts name it by a Windows character set number, and a document
// may name the code page for fonts that only say "ANSI".
namespace CodePage {

// Windows' own number for symbol fonts, whose bytes pick glyphs rather than characters.
inline constexpr int kSymbol = 42;
// Our number for Wingdings, the other symbol font that lists use for their bullets.
inline constexpr int kWingdings = -42;
inline constexpr int kAnsi = 1252;

// The code page of a font from its \fcharsetN; ANSI and "default" fonts use the document's.
int FromCharset(int charset, int documentCodePage);
// Symbol fonts are recognised by their character set; which table they use by their name.
int ForSymbolFont(const QString& fontName);
// Code pages where a character may take more than one byte.
bool IsMultiByte(int codePage);

}  // namespace CodePage

class MultiByteDecoder;

// Turns runs of bytes into text, one code page at a time, the same on every system. Single-byte pages
// are read through our own tables (a page we have none for reads as Windows' Western page);
// multi-byte pages go through the system's converter, which sees the whole run, so the lead and trail
// bytes of a character are always decoded together; UTF-8 through Qt's own.
class TextDecoder {
public:
    TextDecoder();
    ~TextDecoder();

    void Append(QString& text, std::string_view bytes, int codePage);
    // The character a symbol font shows for the private-use code U+F0hh that Windows gives it.
    char16_t SymbolCharacter(int codePage, char16_t privateUse);

private:
    using Table = std::array<char16_t, 256>;
    const Table& SingleByteTable(int codePage);
    // The system's converter for the page, or nullptr when it has none.
    MultiByteDecoder* MultiByte(int codePage);

    static constexpr int kUtf8 = 65001;
    std::map<int, std::unique_ptr<Table>> tables_;
    std::map<int, std::unique_ptr<MultiByteDecoder>> decoders_;
};
