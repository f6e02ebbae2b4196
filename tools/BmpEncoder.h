#pragma once

#include "Dib4.h"

#include <cstdint>
#include <vector>

// A complete .bmp file: the 14-byte file header, then the 4-bit DIB.
std::vector<uint8_t> EncodeBmp(const IndexedImage& image);
