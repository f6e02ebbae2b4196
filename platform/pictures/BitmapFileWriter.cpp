/*
 * Writes uncompressed Windows bitmap files, headers first and then the rows in bands, so that only
 * one band of output is held in memory. WriteBitmapFile walks a finished image from its bottom row
 * up, which is the file's own order, and so needs no seeking. TopDownBitmapWriter gets its rows
 * from the top and has to seek: NextRow hands out a slot in the band, RowDone counts it as filled,
 * and each full band is written ahead of the bands before it.
 */
#include "platform/pictures/BitmapFileWriter.h"

#include "platform/base/Exceptions.h"
#include "platform/pictures/Dib.h"
#include "platform/pictures/PictureBytes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
// About half a megabyte of rows for a picture a few thousand pixels wide.
constexpr uint64_t kBandBytes = uint64_t(1) << 19;

void PutU16(QByteArray& out, uint16_t value) {
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void PutU32(QByteArray& out, uint32_t value) {
    PutU16(out, uint16_t(value & 0xFFFF));
    PutU16(out, uint16_t(value >> 16));
}

QByteArray Headers(int width, int height, int bitCount, const QList<QRgb>& palette) {
    // With 16 colours the pixels start at 14 + 40 + 64 = 118, without a palette at 54.
    const uint32_t offset = kFileHeaderSize + kInfoHeaderSize + 4 * uint32_t(palette.size());
    const uint32_t pixelBytes = uint32_t(DibRowStride(width, bitCount) * uint64_t(height));
    QByteArray out;
    out.reserve(qsizetype(offset));
    out.append("BM");
    PutU32(out, offset + pixelBytes);
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, kInfoHeaderSize);
    PutU32(out, uint32_t(width));
    // A positive height marks the rows as stored bottom-up.
    PutU32(out, uint32_t(height));
    PutU16(out, 1);
    PutU16(out, uint16_t(bitCount));
    PutU32(out, BiRgb);
    PutU32(out, pixelBytes);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, uint32_t(palette.size()));
    PutU32(out, 0);
    // Written low byte first, a colour lands as blue, green, red; the mask clears alpha so that
    // the fourth byte is 0.
    for (const QRgb color : palette) PutU32(out, color & 0xFFFFFF);
    return out;
}

// Gives at least one row, even if that row is larger than a band, and no more than the picture
// has. A 24-bit row of 3000 pixels takes 9000 bytes, so 524288 / 9000 gives 58 rows.
int BandRows(uint64_t stride, int height) {
    return int(std::clamp<uint64_t>(kBandBytes / std::max<uint64_t>(stride, 1), 1, uint64_t(std::max(height, 1))));
}

// Packs one index per byte into bitCount bits each, the leftmost pixel highest: at 4 bits, indexes
// 3 and 10 make 0x3A. Places past the row's end in the last byte are filled with 0.
void PutPaletteRow(uchar* out, const uchar* line, int width, int bitCount) {
    const int perByte = 8 / bitCount;
    for (int x = 0; x < width; x += perByte) {
        unsigned byte = 0;
        for (int i = 0; i < perByte; ++i) {
            const unsigned index = x + i < width ? line[x + i] : 0;
            byte |= index << (8 - bitCount * (i + 1));
        }
        *out++ = uchar(byte);
    }
}

void PutTrueColourRow(uchar* out, const QRgb* line, int width) {
    for (int x = 0; x < width; ++x, out += 3) {
        out[0] = uchar(qBlue(line[x]));
        out[1] = uchar(qGreen(line[x]));
        out[2] = uchar(qRed(line[x]));
    }
}

}  // namespace

void WriteBitmapFile(QIODevice& device, const QImage& picture, int paletteBitCount) {
    const bool indexed = picture.format() == QImage::Format_Indexed8 && paletteBitCount > 0;
    // The two formats a bitmap holds apart from palette ones are read in place, alpha ignored.
    const bool inPlace =
        indexed || picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
    const QImage image = inPlace ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const int bitCount = indexed ? paletteBitCount : 24;
    const int width = image.width(), height = image.height();
    const QList<QRgb> palette = indexed ? image.colorTable() : QList<QRgb>();
    WritePictureBytes(device, Headers(width, height, bitCount, palette));
    const uint64_t stride = DibRowStride(width, bitCount);
    const int bandRows = BandRows(stride, height);
    // Row padding is zeroed here once; the row functions do not write to it, so it stays 0 while
    // the band is reused.
    QByteArray band(qsizetype(stride) * bandRows, '\0');
    // The file holds the bottom row first: each band ends at the row above the previous band.
    for (int bottom = height; bottom > 0; bottom -= bandRows) {
        // The last band holds the picture's top rows and may be shorter: 130 rows in bands of 58
        // go out as 58, 58 and 14.
        const int count = std::min(bandRows, bottom);
        for (int i = 0; i < count; ++i) {
            const int line = bottom - 1 - i;
            uchar* out = reinterpret_cast<uchar*>(band.data()) + qsizetype(stride) * i;
            const uchar* in = image.constScanLine(line);
            if (indexed) PutPaletteRow(out, in, width, bitCount);
            else PutTrueColourRow(out, reinterpret_cast<const QRgb*>(in), width);
        }
        WritePictureBytes(device, band.first(qsizetype(stride) * count));
    }
}

TopDownBitmapWriter::TopDownBitmapWriter(QIODevice& device, int width, int height)
    : device_(device), width_(width), height_(height), stride_(DibRowStride(width, 24)) {
    if (!device_.seek(0)) throw Exception(QStringLiteral("Stream write error"));
    WritePictureBytes(device_, Headers(width, height, 24, {}));
    // BandRows gives 1 even for a height of 0; the minimum brings that down to no rows.
    bandRows_ = std::min(BandRows(stride_, height), height);
    band_ = QByteArray(qsizetype(stride_) * bandRows_, '\0');  // the padding after each row stays 0
}

// Returns the same slot until RowDone is called. In a band of 58 rows the first goes to slot 57
// and the last to slot 0.
uchar* TopDownBitmapWriter::NextRow() {
    // The band's first row (from the top) is its last in the file.
    return reinterpret_cast<uchar*>(band_.data()) + qsizetype(stride_) * (bandRows_ - 1 - filled_);
}

void TopDownBitmapWriter::RowDone() {
    if (++filled_ < bandRows_) return;
    WriteBand();
    bandTop_ += bandRows_;
    // The final band shrinks to the rows left. After the picture's last row this is 0, so NextRow
    // must not be called again.
    bandRows_ = std::min(bandRows_, height_ - bandTop_);
    filled_ = 0;
}

void TopDownBitmapWriter::WriteBand() {
    const uint64_t headers = kFileHeaderSize + kInfoHeaderSize;
    // Counts the picture rows below this band, which come before it in the file: with 130 rows, a
    // first band of 58 starts at file row 72.
    const uint64_t firstFileRow = uint64_t(height_ - (bandTop_ + bandRows_));
    if (!device_.seek(qint64(headers + firstFileRow * stride_))) throw Exception(QStringLiteral("Stream write error"));
    WritePictureBytes(device_, band_.first(qsizetype(stride_) * bandRows_));
}
