/*
 * Reduces a rendered canvas to palette indexes and a transparency mask. Both functions scan row by
 * row from the top left, so entry y * width + x describes the same pixel in either result, and
 * callers may combine them by position.
 */
#include "Quantize.h"

#include "VgaPalette.h"

IndexedImage QuantizeToVga(const CoverageCanvas& canvas) {
    IndexedImage image{canvas.Size(), canvas.Size(), {}};
    image.indexes.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgba pixel = canvas.Pixel(x, y);
            image.indexes.push_back(VgaPalette::Nearest(pixel.red, pixel.green, pixel.blue));
        }
    }
    return image;
}

std::vector<bool> MostlyTransparent(const CoverageCanvas& canvas) {
    std::vector<bool> transparent;
    for (int y = 0; y < canvas.Size(); ++y) {
        for (int x = 0; x < canvas.Size(); ++x) {
            transparent.push_back(canvas.Pixel(x, y).alpha < 0.5);
        }
    }
    return transparent;
}
