#pragma once

#include "platform/richtext/RtfState.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <array>

class RtfFontTable;
class RtfColorTable;

// Character and paragraph properties as the document model takes them. Lengths in twips become
// device-independent pixels (96 per inch); sizes in half-points become points.
QTextCharFormat RtfCharFormat(const RtfCharState& state, const RtfFontTable& fonts, const RtfColorTable& colors);
QTextBlockFormat RtfBlockFormat(const RtfParaState& state);

// The formats of the character states met last and of the paragraph state met last: text read in
// one of the few states of the text just before it (plain, bold, plain, italic ...), as most is, and
// paragraphs in the state of the paragraph before, cost no new format. A character format given out
// stays valid while kCharFormatsKept other states are met.
class RtfFormatCache {
public:
    RtfFormatCache(const RtfFontTable& fonts, const RtfColorTable& colors) : fonts_(fonts), colors_(colors) {}

    static constexpr size_t kCharFormatsKept = 8;

    const QTextCharFormat& CharFormat(const RtfCharState& state);
    const QTextBlockFormat& BlockFormat(const RtfParaState& state);
    // The font or colour table changed: character formats are made anew.
    void TablesChanged() { charFormatsKept_ = nextCharFormat_ = 0; }

private:
    struct KeptCharFormat {
        RtfCharState state;
        QTextCharFormat format;
    };

    const RtfFontTable& fonts_;
    const RtfColorTable& colors_;
    std::array<KeptCharFormat, kCharFormatsKept> charFormats_;
    size_t charFormatsKept_ = 0;
    size_t nextCharFormat_ = 0;  // the slot that the next new format takes
    RtfParaState blockState_;
    QTextBlockFormat blockFormat_;
    bool blockFormatValid_ = false;
};
