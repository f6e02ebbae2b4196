#pragma once

#include "CoverageCanvas.h"
#include "Dib4.h"

#include <vector>

// Each pixel becomes the nearest VGA colour, so partly covered edge pixels fall on the
// palette's in-between shades (grey between black and white, olive between black and yellow)
// and curves keep a soft edge even in sixteen colours.
IndexedImage QuantizeToVga(const CoverageCanvas& canvas);

// Pixels less than half covered: these are the ones an icon lets the background show through.
std::vector<bool> MostlyTransparent(const CoverageCanvas& canvas);
