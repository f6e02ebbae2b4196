/*
 * Appends the header, palette and pixel rows that the BMP and ICO encoders share to the caller's
 * buffer. The header goes in before the pixels, and its imageSize has to agree with the padded
 * rows that AppendPixels writes.
 */
#include "Dib4.h"

#include "LittleEndian.h"
#include "VgaPalette.h"

namespace Dib4 {

// Five pixels at 4 bits are 20 bits: (20 + 31) / 32 = 1 word, so 4 bytes.
uint32_t RowStride(int width, int bitsPerPixel) { return (static_cast<uint32_t>(width) * bitsPerPixel + 31) / 32 * 4; }

void AppendHeaderAndPalette(std::vector<uint8_t>& bytes, int width, int heightField, uint32_t imageSize,
                            int32_t pixelsPerMetre) {
    constexpr uint32_t bitsPerPixel = 4, planes = 1, uncompressed = 0, coloursUsed = 16;
    AppendLe32(bytes, InfoHeaderSize);
    AppendLe32(bytes, static_cast<uint32_t>(width));
    AppendLe32(bytes, static_cast<uint32_t>(heightField));
    AppendLe16(bytes, planes);
    AppendLe16(bytes, bitsPerPixel);
    AppendLe32(bytes, uncompressed);
    AppendLe32(bytes, imageSize);
    AppendLe32(bytes, static_cast<uint32_t>(pixelsPerMetre));
    AppendLe32(bytes, static_cast<uint32_t>(pixelsPerMetre));
    AppendLe32(bytes, coloursUsed);
    AppendLe32(bytes, coloursUsed);
    for (const Rgb& colour : VgaPalette::Colours()) {
        bytes.insert(bytes.end(), {colour.blue, colour.green, colour.red, 0});
    }
}

void AppendPixels(std::vector<uint8_t>& bytes, const IndexedImage& image) {
    const uint32_t stride = RowStride(image.width, 4);
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < image.width; ++x) {
            // The row starts zeroed so that OR can join two nibbles. An index above 15 at an odd x
            // would spill into its left neighbour.
            row[x / 2] |= static_cast<uint8_t>(image.At(x, y) << (x % 2 == 0 ? 4 : 0));
        }
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
}

}  // namespace Dib4
