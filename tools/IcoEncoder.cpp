/*
 * Assembles an icon front to back: directory, its one entry, DIB header with palette, colour rows,
 * then mask rows. Sizes are computed beforehand because the entry and header state them ahead of
 * the data. `transparent` runs top row first like the image and needs width * height elements.
 */
#include "IcoEncoder.h"

#include "LittleEndian.h"

namespace {

void AppendMask(std::vector<uint8_t>& bytes, const IndexedImage& image, const std::vector<bool>& transparent) {
    const uint32_t stride = Dib4::RowStride(image.width, 1);
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < image.width; ++x) {
            if (transparent[static_cast<std::size_t>(y) * image.width + x]) {
                // The leftmost pixel takes the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte
                // 1.
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
}

}  // namespace

std::vector<uint8_t> EncodeIco(const IndexedImage& image, const std::vector<bool>& transparent) {
    constexpr uint32_t directorySize = 6, entrySize = 16, iconType = 1, imageCount = 1;
    const uint32_t colourSize = Dib4::RowStride(image.width, 4) * image.height;
    const uint32_t maskSize = Dib4::RowStride(image.width, 1) * image.height;
    // For 32 x 32 this is 40 + 64 + 512 + 128 = 744 bytes.
    const uint32_t dibSize = Dib4::InfoHeaderSize + Dib4::PaletteSize + colourSize + maskSize;

    std::vector<uint8_t> bytes;
    AppendLe16(bytes, 0);
    AppendLe16(bytes, iconType);
    AppendLe16(bytes, imageCount);
    // A side of 256 wraps to 0, which the format reads as 256.
    bytes.push_back(static_cast<uint8_t>(image.width));
    bytes.push_back(static_cast<uint8_t>(image.height));
    bytes.push_back(16);  // colours
    bytes.push_back(0);
    AppendLe16(bytes, 1);  // planes
    AppendLe16(bytes, 4);  // bits per pixel
    AppendLe32(bytes, dibSize);
    AppendLe32(bytes, directorySize + entrySize);
    Dib4::AppendHeaderAndPalette(bytes, image.width, image.height * 2, colourSize + maskSize, 0);
    Dib4::AppendPixels(bytes, image);
    AppendMask(bytes, image, transparent);
    return bytes;
}
