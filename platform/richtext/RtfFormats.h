#pragma once

#include "platform/richtext/RtfState.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

class RtfFontTable;
class RtfColorTable;

// Character and paragraph properties as the document model takes them. Lengths in twips become
// device-independent pixels (96 per inch); sizes in half-points become points.
QTextCharFormat RtfCharFormat(const RtfCharState& state, const RtfFontTable& fonts, const RtfColorTable& colors);
QTextBlockFormat RtfBlockFormat(const RtfParaState& state);

// The formats of the character and paragraph states met last: text read in the same state as the
// text before it, as most is, costs no new format.
class RtfFormatCache {
public:
    RtfFormatCache(const RtfFontTable& fonts, const RtfColorTable& colors) : fonts_(fonts), colors_(colors) {}

    const QTextCharFormat& CharFormat(const RtfCharState& state);
    const QTextBlockFormat& BlockFormat(const RtfParaState& state);
    // The font or colour table changed: character formats are made anew.
    void TablesChanged() { charFormatValid_ = false; }

private:
    const RtfFontTable& fonts_;
    const RtfColorTable& colors_;
    RtfCharState charState_;
    QTextCharFormat charFormat_;
    bool charFormatValid_ = false;
    RtfParaState blockState_;
    QTextBlockFormat blockFormat_;
    bool blockFormatValid_ = false;
};
