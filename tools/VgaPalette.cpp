/*
 * Holds the fixed palette and matches colours to it by trying all sixteen entries. Nearest returns
 * a position in the table, so the table and the Index enum must keep the same order.
 */
#include "VgaPalette.h"

#include <limits>

namespace VgaPalette {

const std::array<Rgb, 16>& Colours() {
    static const std::array<Rgb, 16> colours{{
        {0, 0, 0},
        {128, 0, 0},
        {0, 128, 0},
        {128, 128, 0},
        {0, 0, 128},
        {128, 0, 128},
        {0, 128, 128},
        {192, 192, 192},
        {128, 128, 128},
        {255, 0, 0},
        {0, 255, 0},
        {255, 255, 0},
        {0, 0, 255},
        {255, 0, 255},
        {0, 255, 255},
        {255, 255, 255},
    }};
    return colours;
}

uint8_t Nearest(double red, double green, double blue) {
    uint8_t best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (uint8_t index = 0; index < 16; ++index) {
        const Rgb& entry = Colours()[index];
        const double dr = red - entry.red, dg = green - entry.green, db = blue - entry.blue;
        const double distance = dr * dr + dg * dg + db * db;
        // The strict comparison gives ties to the lower index: (64, 0, 0) is 4096 from both black
        // and maroon, and black wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}

}  // namespace VgaPalette
