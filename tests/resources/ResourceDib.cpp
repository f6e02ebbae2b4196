/*
 * Checks and reads 4-bit bitmaps held as raw bytes, without going through an image library.
 * IsVgaDib4 first makes sure that header and palette fit, then compares the header fields and
 * finally the palette, and it reports the first mismatch. PixelAt relies on that layout and checks
 * nothing itself, so the caller has to establish the size first.
 */
#include "ResourceDib.h"

#include "ResourceFiles.h"

#include <array>

namespace ResourceDib {
namespace {

using ResourceFiles::Le16;
using ResourceFiles::Le32;

// Blue, green, red: the order the palette is stored in.
constexpr std::array<std::array<uint8_t, 3>, 16> VgaPalette{{
    {0, 0, 0},
    {0, 0, 128},
    {0, 128, 0},
    {0, 128, 128},
    {128, 0, 0},
    {128, 0, 128},
    {128, 128, 0},
    {192, 192, 192},
    {128, 128, 128},
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {255, 255, 0},
    {255, 255, 255},
}};

// Reads 64 bytes from `offset`, which the size check in IsVgaDib4 has to cover beforehand.
testing::AssertionResult HasVgaPalette(const QByteArray& bytes, qsizetype offset) {
    for (int entry = 0; entry < 16; ++entry) {
        const qsizetype at = offset + entry * 4;
        // QByteArray holds plain char, which may be signed; without the casts 128 and 192 could
        // turn negative.
        const std::array<uint8_t, 3> stored{static_cast<uint8_t>(bytes[at]), static_cast<uint8_t>(bytes[at + 1]),
                                            static_cast<uint8_t>(bytes[at + 2])};
        if (stored != VgaPalette[entry] || bytes[at + 3] != 0) {
            return testing::AssertionFailure() << "palette entry " << entry << " is not the VGA colour";
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace

testing::AssertionResult IsVgaDib4(const QByteArray& bytes, qsizetype offset, int width, int heightField) {
    if (bytes.size() < offset + HeaderSize + PaletteSize) {
        return testing::AssertionFailure() << "too short for a header and palette: " << bytes.size();
    }
    // `wide` selects a 32-bit read. Planes and bits per pixel are neighbouring 16-bit fields, and
    // a wide read at 12 would merge them into 0x00040001.
    const struct {
        const char* field;
        qsizetype at;
        uint32_t value;
        bool wide;
    } fields[] = {
        {"header size", 0, HeaderSize, true},
        {"width", 4, static_cast<uint32_t>(width), true},
        {"height", 8, static_cast<uint32_t>(heightField), true},
        {"planes", 12, 1, false},
        {"bits per pixel", 14, 4, false},
        {"compression", 16, 0, true},
    };
    for (const auto& field : fields) {
        const uint32_t stored = field.wide ? Le32(bytes, offset + field.at) : Le16(bytes, offset + field.at);
        if (stored != field.value) {
            return testing::AssertionFailure() << field.field << " is " << stored << ", expected " << field.value;
        }
    }
    // Zero stands for the full palette of the bit depth, 2^4 = 16 colours.
    const uint32_t coloursUsed = Le32(bytes, offset + 32);
    if (coloursUsed != 0 && coloursUsed != 16) {
        return testing::AssertionFailure() << "colours used is " << coloursUsed;
    }
    return HasVgaPalette(bytes, offset + HeaderSize);
}

uint8_t PixelAt(const QByteArray& bytes, qsizetype pixels, int width, int height, int x, int y) {
    // Rows are padded to whole 32-bit units: 64 pixels take 256 bits, or 32 bytes, and 10 pixels
    // take 40 bits, padded to 8 bytes.
    const qsizetype stride = (width * 4 + 31) / 32 * 4;
    // Rows are stored from the bottom, so y = 0 at height 64 is row 63. Each byte holds two pixels
    // with the left one in the high half: x = 5 is the low half of byte 2.
    const uint8_t pair = static_cast<uint8_t>(bytes.at(pixels + (height - 1 - y) * stride + x / 2));
    return x % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

}  // namespace ResourceDib
