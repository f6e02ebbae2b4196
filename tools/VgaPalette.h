#pragma once

#include <array>
#include <cstdint>

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// The sixteen colours every 4-bit Windows bitmap and icon of the program uses, in their
// customary order, so that index 0 is black and index 15 white.
namespace VgaPalette {

enum Index : uint8_t {
    Black,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Lime,
    Yellow,
    Blue,
    Fuchsia,
    Aqua,
    White,
};

const std::array<Rgb, 16>& Colours();

// The palette entry closest to the colour in plain RGB distance.
uint8_t Nearest(double red, double green, double blue);

}  // namespace VgaPalette
