#pragma once

#include "platform/richtext/RtfKeywords.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <map>
#include <string>
#include <string_view>

class TextDecoder;

// The font table of a document: what each \fN names.
class RtfFontTable {
public:
    struct Font {
        QString name;
        int charset = -1;  // \fcharsetN; -1 when the entry gives none
        int codePage = 0;  // \cpgN; 0 when the entry gives none
        QFont::StyleHint family = QFont::AnyStyle;
        std::string undecoded;  // name bytes not yet decoded: a double-byte character may be split
    };

    // Starts or continues the entry with this number; later properties go to it.
    void Begin(int number);
    Font* Current();
    // A word of the font table: \fN begins an entry, the others describe the current one.
    void OnWord(RtfKeyword keyword, int value);
    // Name bytes are decoded in the entry's own code page once they are all there.
    void AppendNameBytes(std::string_view bytes);
    void AppendNameCharacter(char16_t character, TextDecoder& decoder, int documentCodePage);
    // Name text ends at ';' (or with the entry's group); this trims what a writer pads around it.
    void EndName(TextDecoder& decoder, int documentCodePage);

    const Font* Find(int number) const;
    // The code page that bytes in this font are written in.
    int CodePage(int number, int documentCodePage) const;

private:
    void DecodeName(Font& font, TextDecoder& decoder, int documentCodePage);

    std::map<int, Font> fonts_;
    int current_ = -1;
};

// The colour table: entries separated by ';', where an entry without components is the
// automatic colour (the text's default).
class RtfColorTable {
public:
    // \redN, \greenN, \blueN of the entry being read.
    void OnWord(RtfKeyword keyword, int value);
    void EndEntry();

    // An invalid colour for the automatic colour and for indices the table does not have.
    QColor At(int index) const;

private:
    void SetComponent(int& component, int value);

    QList<QColor> colors_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool given_ = false;
};
