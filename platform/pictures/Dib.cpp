/*
 * Parses the headers of device-independent bitmaps and decodes their pixels into a QImage.
 * ReadDibInfo checks the header and fills a DibInfo, whose size field grows from the header's
 * length to cover masks and palette, so the masks must be read before the palette. DecodeDibPixels
 * relies on those checks and takes the run-length or the uncompressed path. Malformed data ends in
 * Reject, which throws MalformedBytes, while a picture too large to hold makes Allocate throw
 * EOutOfResources.
 */
#include "platform/pictures/Dib.h"

#include "platform/base/Exceptions.h"

#include <QByteArray>
#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;

[[noreturn]] void Reject(const char* why) { throw MalformedBytes(why); }

bool IsKnownHeaderSize(uint32_t size) {
    return size == kCoreHeaderSize || size == kInfoHeaderSize || size == 52 || size == 56 || size == 108 || size == 124;
}

// Shifted down, an unbroken run of ones plus 1 is a power of two: 0x07E0 becomes 0x3F, then 0x40.
// A mask with a gap fails, as 0x0500 becomes 5, then 6. A mask of all 32 bits wraps to 0 and fails
// too.
bool IsContiguous(uint32_t mask) { return mask != 0 && std::has_single_bit((mask >> std::countr_zero(mask)) + 1); }

void CheckMasks(const DibInfo& info) {
    uint32_t seen = 0;
    for (size_t channel = 0; channel < info.masks.size(); ++channel) {
        const uint32_t mask = info.masks[channel];
        // Alpha alone may be absent; Channel then reads it as fully opaque.
        const bool optional = channel == 3;
        if (mask == 0 && optional) continue;
        // The masks must not share bits, which seen gathers from channel to channel.
        if (!IsContiguous(mask) || (mask & seen) != 0) Reject("bad colour mask");
        if (info.bitCount == 16 && mask > 0xFFFF) Reject("colour mask wider than the pixel");
        seen |= mask;
    }
}

void ReadMasks(const LittleEndianBytes& bytes, uint32_t headerSize, DibInfo& info) {
    if (info.compression != BiBitfields) {
        // Without masks of its own, a 16-bit pixel holds 5 bits each of red, green and blue, with
        // the top bit unused.
        if (info.bitCount == 16) info.masks = {0x7C00, 0x03E0, 0x001F, 0};
        if (info.bitCount == 24 || info.bitCount == 32) info.masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
        return;
    }
    // A 40-byte header is followed by the three masks; larger headers hold them (and alpha from 56 on).
    const uint64_t at = kInfoHeaderSize;
    for (size_t channel = 0; channel < 3; ++channel) info.masks[channel] = bytes.U32(at + 4 * channel);
    if (headerSize >= 56) info.masks[3] = bytes.U32(at + 12);
    // Masks behind a 40-byte header lie outside it, so what follows starts at 52. Larger headers
    // already count them in their size.
    if (headerSize == kInfoHeaderSize) info.size += 12;
    CheckMasks(info);
}

// Reads the table that starts at info.size and moves info.size past it.
void ReadPalette(const LittleEndianBytes& bytes, uint32_t colorsUsed, uint64_t entrySize, DibInfo& info) {
    const uint64_t depthColors = info.bitCount <= 8 ? uint64_t(1) << info.bitCount : 0;
    if (info.bitCount > 8) {
        // An optional colour table for palette devices: skipped, but it must be there.
        info.size += uint64_t(colorsUsed) * entrySize;
        if (!bytes.Has(0, info.size)) Reject("colour table beyond the end");
        return;
    }
    // A count of 0 means the full table for the depth, and a larger count is cut to it: at 4 bits,
    // both 0 and 300 give 16 entries.
    const uint64_t count = colorsUsed == 0 ? depthColors : std::min<uint64_t>(colorsUsed, depthColors);
    for (uint64_t entry = 0; entry < count; ++entry) {
        // Entries are stored blue, green, red; the fourth byte of a 4-byte entry is ignored.
        const auto bgr = bytes.Sub(info.size + entry * entrySize, 3);
        info.palette.append(qRgb(bgr[2], bgr[1], bgr[0]));
    }
    info.size += count * entrySize;
}

void CheckGeometry(const DibInfo& info) {
    if (info.width <= 0 || info.height <= 0) Reject("empty or negative size");
}

// Has to pass before anything is computed from the depth. Of the palette depths it lets through
// only 1, 4 and 8, so that an index never straddles two bytes, as DecodeIndexedRow needs.
void CheckEncoding(const DibInfo& info) {
    switch (info.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: Reject("unsupported bits per pixel");
    }
    const bool rle = info.compression == BiRle8 || info.compression == BiRle4;
    if (rle && info.topDown) Reject("compressed rows must be stored bottom-up");
    switch (info.compression) {
    case BiRgb: return;
    case BiRle8:
        if (info.bitCount == 8) return;
        break;
    case BiRle4:
        if (info.bitCount == 4) return;
        break;
    case BiBitfields:
        if (info.bitCount == 16 || info.bitCount == 32) return;
        break;
    }
    Reject("unsupported compression");
}

DibInfo ReadCoreInfo(const LittleEndianBytes& bytes) {
    DibInfo info;
    // Both sizes are unsigned 16-bit values here, so they reach at most 65535 and cannot be
    // negative.
    info.width = bytes.U16(4);
    info.height = bytes.U16(6);
    if (bytes.U16(8) != 1) Reject("planes must be 1");
    info.bitCount = bytes.U16(10);
    if (info.bitCount == 16 || info.bitCount == 32) Reject("unsupported bits per pixel");
    CheckEncoding(info);
    CheckGeometry(info);
    info.size = kCoreHeaderSize;
    ReadMasks(bytes, kCoreHeaderSize, info);
    // A core header carries no colour count, so 0 asks for the full table, in entries of 3 bytes.
    ReadPalette(bytes, 0, 3, info);
    return info;
}

DibInfo ReadInfoHeader(const LittleEndianBytes& bytes, uint32_t headerSize) {
    if (!bytes.Has(0, headerSize)) Reject("header beyond the end");
    DibInfo info;
    info.width = bytes.I32(4);
    // Kept in 64 bits so that negating cannot overflow. A height of -200 means 200 rows stored top
    // first; -2147483648 has no positive int and is refused below.
    const int64_t height = bytes.I32(8);
    info.topDown = height < 0;
    if (height < -int64_t(INT32_MAX)) Reject("height out of range");
    info.height = static_cast<int>(height < 0 ? -height : height);
    if (bytes.U16(12) != 1) Reject("planes must be 1");
    info.bitCount = bytes.U16(14);
    info.compression = bytes.U32(16);
    info.imageSize = bytes.U32(20);
    CheckEncoding(info);
    CheckGeometry(info);
    info.size = headerSize;
    ReadMasks(bytes, headerSize, info);
    ReadPalette(bytes, bytes.U32(32), 4, info);
    return info;
}

// Takes one colour out of a pixel by its mask and brings it to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(uint32_t m) : mask(m), shift(m ? std::countr_zero(m) : 0), bits(std::popcount(m)) {}
    int Extract(uint32_t pixel) const {
        // An absent channel reads as 255, which makes pictures without an alpha mask opaque.
        if (bits == 0) return 255;
        const uint32_t value = (pixel & mask) >> shift;
        // Wider fields keep their top 8 bits: a 10-bit 0x200 becomes 0x80.
        if (bits >= 8) return static_cast<int>(value >> (bits - 8));
        // Narrow fields are widened by repeating their bits, as the system's drawing does:
        // 5-bit 0x1F becomes 0xFF and 0x10 becomes 0x84.
        uint32_t wide = 0;
        // For 5 bits the shifts are 3 and then -2, so 0x10 gives 0x80 and then 0x04. For 1 bit
        // they run from 7 down to 0 and fill the whole byte.
        for (int shift = 8 - bits; shift > -bits; shift -= bits) wide |= shift >= 0 ? value << shift : value >> -shift;
        return static_cast<int>(wide);
    }
};

// The pixel budget is the only limit on a picture's size: beyond it, or when memory runs out, the
// picture is not damaged but too large to hold.
QImage Allocate(int width, int height, QImage::Format format) {
    if (uint64_t(width) * uint64_t(height) > kMaxDibPixels) throw EOutOfResources(width, height);
    QImage image(width, height, format);
    if (image.isNull()) throw EOutOfResources(width, height);
    return image;
}

// The palette may hold fewer colours than the depth allows: with 10 colours at 4 bits, index 12 is
// refused, so no stored index points past the colour table.
uint8_t CheckedIndex(const DibInfo& info, unsigned index) {
    if (index >= unsigned(info.palette.size())) Reject("palette index out of range");
    return static_cast<uint8_t>(index);
}

void DecodeIndexedRow(const DibInfo& info, const uint8_t* source, uchar* target) {
    const int bits = info.bitCount;
    const unsigned valueMask = (1u << bits) - 1;
    for (int x = 0; x < info.width; ++x) {
        // At 4 bits, pixel 3 starts at bit 12: byte 1, shift 8 - 4 - 4 = 0, its low half.
        const uint64_t bitOffset = uint64_t(x) * bits;
        const unsigned byte = source[bitOffset / 8];
        const unsigned shift = 8 - bits - bitOffset % 8;
        target[x] = CheckedIndex(info, (byte >> shift) & valueMask);
    }
}

// Puts the bytes together with the first one lowest: 0x10, 0x20, 0x30 give 0x302010.
uint32_t ReadPixelBits(const uint8_t* source, int bytesPerPixel) {
    uint32_t pixel = 0;
    for (int i = bytesPerPixel - 1; i >= 0; --i) pixel = pixel << 8 | source[i];
    return pixel;
}

void DecodeTrueColourRow(const DibInfo& info, const uint8_t* source, QRgb* target) {
    const Channel red(info.masks[0]), green(info.masks[1]), blue(info.masks[2]), alpha(info.masks[3]);
    const int bytesPerPixel = info.bitCount / 8;
    for (int x = 0; x < info.width; ++x) {
        const uint32_t pixel = ReadPixelBits(source + size_t(x) * bytesPerPixel, bytesPerPixel);
        target[x] = qRgba(red.Extract(pixel), green.Extract(pixel), blue.Extract(pixel), alpha.Extract(pixel));
    }
}

int TargetLine(const DibInfo& info, int storedRow) { return info.topDown ? storedRow : info.height - 1 - storedRow; }

QImage DecodeUncompressed(const DibInfo& info, std::span<const uint8_t> pixels) {
    const uint64_t stride = DibRowStride(info.width, info.bitCount);
    // The row decoders read through bare pointers, so every row must be known to be present before
    // the first is read. This also comes before memory is taken for the image.
    if (DibPixelBytes(info) > pixels.size()) Reject("pixel data missing");
    const bool indexed = info.bitCount <= 8;
    const QImage::Format format =
        indexed ? QImage::Format_Indexed8 : (info.masks[3] ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QImage image = Allocate(info.width, info.height, format);
    if (indexed) image.setColorTable(info.palette);
    for (int row = 0; row < info.height; ++row) {
        const uint8_t* source = pixels.data() + stride * uint64_t(row);
        uchar* target = image.scanLine(TargetLine(info, row));
        if (indexed) DecodeIndexedRow(info, source, target);
        else DecodeTrueColourRow(info, source, reinterpret_cast<QRgb*>(target));
    }
    return image;
}

// Walks the run-length codes of an RLE8 or RLE4 picture as Windows does; rows count from the
// bottom. The picture is drawn as far as the codes go: a missing end mark or literal ends it, a run
// is cut at the row's end, a move below the last row ends it, and what no code reaches keeps the
// first palette colour.
class RleDecoder {
public:
    RleDecoder(const DibInfo& info, std::span<const uint8_t> data, QImage& image)
        : info_(info), data_(data), image_(image), nibbles_(info.compression == BiRle4) {}

    void Run() {
        // Besides the end mark, the walk stops when y_ reaches the height; Move and Literal set it
        // so when the data runs out.
        while (y_ < info_.height && data_.Has(at_, 2)) {
            // A count above 0 is a run of value. After a count of 0, value is a command: 0 ends
            // the row, 1 ends the picture, 2 moves, and from 3 on it is the number of literal
            // pixels.
            const uint8_t count = data_.U8(at_), value = data_.U8(at_ + 1);
            at_ += 2;
            if (count > 0) Repeat(count, value);
            else if (value == 0) NextLine();
            else if (value == 1) return;
            else if (value == 2) Move();
            else Literal(value);
        }
    }

private:
    // A pixel past the row's end is dropped without checking its index, but x_ still moves on. Run
    // has made sure that y_ is a row of the picture.
    void Put(unsigned index) {
        if (x_ < info_.width) image_.scanLine(info_.height - 1 - y_)[x_] = CheckedIndex(info_, index);
        ++x_;
    }
    void Repeat(int count, uint8_t value) {
        // A literal can leave x_ beyond the width, hence the lower bound of 0.
        count = std::min(count, std::max(info_.width - x_, 0));
        // An RLE4 run alternates the two halves of its byte: 5 pixels of 0x3A are 3, 10, 3, 10, 3.
        for (int i = 0; i < count; ++i) Put(nibbles_ ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
    }
    void NextLine() {
        x_ = 0;
        ++y_;
    }
    void Move() {
        if (!data_.Has(at_, 2)) {
            y_ = info_.height;
            return;
        }
        // Stopping at the width keeps repeated moves from overflowing x_.
        x_ = int(std::min<int64_t>(int64_t(x_) + data_.U8(at_), info_.width));
        y_ += data_.U8(at_ + 1);
        at_ += 2;
    }
    void Literal(int count) {
        const uint64_t bytes = nibbles_ ? (uint64_t(count) + 1) / 2 : uint64_t(count);
        // Run has seen both code bytes, so at_ is at most the data's size and the subtraction
        // cannot wrap.
        const uint64_t present = std::min<uint64_t>(bytes, data_.Size() - at_);
        // In RLE4, 5 pixels need 3 bytes; if just 2 are present, 4 pixels are drawn and the walk
        // ends.
        const int drawn = present == bytes ? count : int(nibbles_ ? present * 2 : present);
        for (int i = 0; i < drawn; ++i) {
            const uint8_t byte = data_.U8(at_ + uint64_t(nibbles_ ? i / 2 : i));
            Put(nibbles_ ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte);
        }
        at_ += bytes + bytes % 2;  // literals are padded to whole 16-bit words
        if (present < bytes) y_ = info_.height;
    }

    const DibInfo& info_;
    LittleEndianBytes data_;
    QImage& image_;
    const bool nibbles_;
    uint64_t at_ = 0;
    int x_ = 0;
    int y_ = 0;
};

QImage DecodeRunLength(const DibInfo& info, std::span<const uint8_t> data) {
    QImage image = Allocate(info.width, info.height, QImage::Format_Indexed8);
    image.setColorTable(info.palette);
    // A new QImage has undefined contents, so this gives a value to pixels that the codes skip.
    image.fill(CheckedIndex(info, 0));
    RleDecoder(info, data, image).Run();
    return image;
}

}  // namespace

DibInfo ReadDibInfo(const LittleEndianBytes& bytes) {
    const uint32_t headerSize = bytes.U32(0);
    if (!IsKnownHeaderSize(headerSize)) Reject("unknown header size");
    return headerSize == kCoreHeaderSize ? ReadCoreInfo(bytes) : ReadInfoHeader(bytes, headerSize);
}

// Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 gives 4
// words, so 16 bytes.
uint64_t DibRowStride(int width, int bitCount) { return (uint64_t(width) * uint64_t(bitCount) + 31) / 32 * 4; }

uint64_t DibPixelBytes(const DibInfo& info) {
    const uint64_t stride = DibRowStride(info.width, info.bitCount);
    const uint64_t rows = uint64_t(std::max(info.height, 0));
    // An overflowing product becomes the largest value instead of wrapping to a small one that
    // would pass the check in DecodeUncompressed.
    return rows != 0 && stride > UINT64_MAX / rows ? UINT64_MAX : stride * rows;
}

// Expects info as ReadDibInfo filled it, since depth, masks and size are not checked again here.
QImage DecodeDibPixels(const DibInfo& info, std::span<const uint8_t> pixels) {
    if (info.compression == BiRle8 || info.compression == BiRle4) return DecodeRunLength(info, pixels);
    return DecodeUncompressed(info, pixels);
}
