/*
 * Works out every size first, because the file header states the total length and the pixel offset
 * before any pixel is appended.
 */
#include "BmpEncoder.h"

#include "LittleEndian.h"

std::vector<uint8_t> EncodeBmp(const IndexedImage& image) {
    constexpr uint32_t fileHeaderSize = 14;
    constexpr int32_t pixelsPerMetre = 3780;  // 96 dots per inch
    const uint32_t imageSize = Dib4::RowStride(image.width, 4) * image.height;
    // 14 + 40 + 64 = 118, where the first pixel row starts.
    const uint32_t pixelOffset = fileHeaderSize + Dib4::InfoHeaderSize + Dib4::PaletteSize;

    std::vector<uint8_t> bytes{'B', 'M'};
    AppendLe32(bytes, pixelOffset + imageSize);
    AppendLe32(bytes, 0);
    AppendLe32(bytes, pixelOffset);
    Dib4::AppendHeaderAndPalette(bytes, image.width, image.height, imageSize, pixelsPerMetre);
    Dib4::AppendPixels(bytes, image);
    return bytes;
}
