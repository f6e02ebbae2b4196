#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture of palette indexes (0..15 into the VGA palette), rows top first.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indexes;

    uint8_t At(int x, int y) const { return indexes[static_cast<std::size_t>(y) * width + x]; }
};

namespace Dib4 {

constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t PaletteSize = 16 * 4;

// Bytes of one row of `width` pixels at `bitsPerPixel`, padded to whole 32-bit words.
uint32_t RowStride(int width, int bitsPerPixel);

// BITMAPINFOHEADER for an uncompressed 4-bit picture followed by the VGA palette.
// `heightField` is the image height, or twice it for an icon that carries its mask below.
void AppendHeaderAndPalette(std::vector<uint8_t>& bytes, int width, int heightField, uint32_t imageSize,
                            int32_t pixelsPerMetre);

// Pixel rows bottom first, two pixels a byte with the left one in the high nibble.
void AppendPixels(std::vector<uint8_t>& bytes, const IndexedImage& image);

}  // namespace Dib4
