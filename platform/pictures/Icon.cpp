/*
 * Turns the bytes of an .ico file into one ARGB image. TIcon::Decode lets ChooseEntry pick a
 * picture from the directory, and the first eight bytes of that picture, not the directory, decide
 * between DecodePng and DecodeDibEntry. The chosen entry is a span into the caller's array, so it
 * must not outlive those bytes. The helpers here report bad input as MalformedBytes, which Decode
 * turns into EInvalidGraphic.
 */
#include "platform/pictures/Icon.h"

#include "platform/base/Exceptions.h"
#include "platform/pictures/Dib.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

constexpr uint64_t kDirectorySize = 6;
constexpr uint64_t kEntrySize = 16;
constexpr uint16_t kIconType = 1;
constexpr std::array<uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct IconEntry {
    uint64_t area = 0;
    uint16_t bitCount = 0;
    std::span<const uint8_t> data;
};

// Width and height here only rank the entries; the decoders take the real size from the picture's
// own header. The directory stores the data's length at byte 8 and its offset at byte 12, while
// Sub takes the offset first.
IconEntry ReadEntry(const LittleEndianBytes& file, uint64_t at) {
    const int width = file.U8(at) == 0 ? 256 : file.U8(at);  // 0 stands for 256
    const int height = file.U8(at + 1) == 0 ? 256 : file.U8(at + 1);
    return {uint64_t(width) * uint64_t(height), file.U16(at + 6), file.Sub(file.U32(at + 12), file.U32(at + 8))};
}

// The largest picture, and of those the one with the most colours; the first wins a tie.
IconEntry ChooseEntry(const LittleEndianBytes& file) {
    if (file.U16(0) != 0 || file.U16(2) != kIconType) throw MalformedBytes("not an icon file");
    const uint16_t count = file.U16(4);
    if (count == 0) throw MalformedBytes("icon file without pictures");
    IconEntry best;
    for (uint16_t i = 0; i < count; ++i) {
        const IconEntry entry = ReadEntry(file, kDirectorySize + kEntrySize * i);
        // Area decides before depth: 48x48 at 8 bits (2304 pixels) beats 32x32 at 32 bits (1024).
        if (i == 0 || entry.area > best.area || (entry.area == best.area && entry.bitCount > best.bitCount))
            best = entry;
    }
    return best;
}

uint32_t BigEndianU32(std::span<const uint8_t> b) {
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

bool IsPng(std::span<const uint8_t> data) {
    return data.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), data.begin());
}

QImage DecodePng(std::span<const uint8_t> data) {
    // Checked before decoding, so that a hostile size in the header allocates nothing.
    const LittleEndianBytes png(data);
    // A PNG's size follows its 8-byte signature and the first chunk's 4-byte length and 4-byte
    // type, hence offset 16. The product of two 32-bit values fits in 64 bits, so the limit test
    // cannot wrap.
    const uint64_t width = BigEndianU32(png.Sub(16, 4)), height = BigEndianU32(png.Sub(20, 4));
    if (width == 0 || height == 0 || width * height > kMaxDibPixels) throw MalformedBytes("bad PNG size");
    const QImage image = QImage::fromData(data.data(), int(data.size()), "PNG");
    if (image.isNull()) throw MalformedBytes("PNG picture not readable");
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool HasAlpha(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0) return true;
    }
    return false;
}

// Pixels whose bit is set in the AND mask are transparent; the others are opaque.
void ApplyMask(QImage& image, std::span<const uint8_t> mask, uint64_t maskStride) {
    for (int y = 0; y < image.height(); ++y) {
        // Mask rows are stored bottom row first: in a picture 32 rows high, row 0 uses stored row
        // 31. The leftmost pixel is the highest bit, so x = 10 tests 0x20 of byte 1.
        const uint8_t* maskRow = mask.data() + maskStride * uint64_t(image.height() - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const bool transparent = maskRow[x / 8] & (0x80 >> (x % 8));
            line[x] = transparent ? qRgba(0, 0, 0, 0) : (line[x] | 0xFF000000);
        }
    }
}

// A bitmap entry: an info header whose height counts the colour rows and the mask rows, the
// palette, the colour rows, then the 1-bit AND mask.
QImage DecodeDibEntry(std::span<const uint8_t> data) {
    const LittleEndianBytes entry(data);
    DibInfo info = ReadDibInfo(entry);
    if (info.compression != BiRgb || info.topDown || info.height % 2 != 0) throw MalformedBytes("bad icon bitmap");
    // A 32x32 icon says 64 here. Halve before computing any byte count, or the colour rows would
    // swallow the mask.
    info.height /= 2;
    if (info.bitCount == 32) info.masks[3] = 0xFF000000;
    const uint64_t colourBytes = DibPixelBytes(info);
    const uint64_t maskStride = DibRowStride(info.width, 1);
    const auto colours = entry.Sub(info.size, colourBytes);
    const auto mask = entry.Sub(info.size + colourBytes, maskStride * uint64_t(info.height));
    QImage image = DecodeDibPixels(info, colours).convertToFormat(QImage::Format_ARGB32);
    // A 32-bit entry whose alpha is zero throughout would be wholly invisible, so it is treated as
    // having none and the mask decides.
    if (info.bitCount != 32 || !HasAlpha(image)) ApplyMask(image, mask, maskStride);
    return image;
}

}  // namespace

QImage TIcon::Decode(const QByteArray& bytes) const {
    const LittleEndianBytes file(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
    try {
        const IconEntry entry = ChooseEntry(file);
        return IsPng(entry.data) ? DecodePng(entry.data) : DecodeDibEntry(entry.data);
    } catch (const MalformedBytes&) {
        throw EInvalidGraphic(QStringLiteral("Icon image is not valid"));
    }
}
