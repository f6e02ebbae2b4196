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
