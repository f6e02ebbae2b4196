#pragma once

#include "Dib4.h"

#include <cstdint>
#include <vector>

// A .ico file with one 16-colour image: the 4-bit colour bitmap, then the 1-bit mask that
// is set where the background shows through. Transparent pixels must hold index 0 (black),
// so that the screen is left unchanged where the mask is set.
std::vector<uint8_t> EncodeIco(const IndexedImage& image, const std::vector<bool>& transparent);
