/*
 * Decodes the bitmaps of metafile records into QImages under a pixel budget that the caller passes
 * along from one bitmap to the next. Both readers parse the header first, report the row order,
 * and then go through Decode, which charges the budget before any pixels are decoded. Null images
 * stand for bitmaps left out.
 */
#include "platform/pictures/MetafileBitmap.h"

#include "platform/base/Exceptions.h"
#include "platform/base/LittleEndianBytes.h"
#include "platform/pictures/Dib.h"

#include <algorithm>

namespace MetafileBitmap {
namespace {

// Premultiplied pixels whose colour exceeds their alpha would draw wrongly; clamp them.
QImage Premultiplied(QImage image) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            line[x] = qRgba(std::min(qRed(line[x]), alpha), std::min(qGreen(line[x]), alpha),
                            std::min(qBlue(line[x]), alpha), alpha);
        }
    }
    // The colours are multiplied already, so only the format label changes; a conversion would
    // multiply them by alpha again. A pixel with alpha 100 and red 180 enters here with red 100.
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

QImage Decode(const DibInfo& info, std::span<const uint8_t> bits, Budget& budget) {
    if (!budget.Take(uint64_t(info.width) * uint64_t(info.height))) return {};
    try {
        return DecodeDibPixels(info, bits);
    } catch (const EOutOfResources&) {
        return {};  // memory ran out even within the budget
    }
}

}  // namespace

bool Budget::Take(uint64_t pixels) {
    // Since used_ never exceeds the limit, the subtraction cannot wrap, while adding pixels first
    // could. A refused bitmap costs nothing, so a smaller one may still fit later.
    if (pixels > kMaxMetafileBitmapPixels - used_) return false;
    used_ += pixels;
    return true;
}

QImage Read(std::span<const uint8_t> infoBytes, std::span<const uint8_t> bits, Alpha alpha, Budget& budget,
            bool* bottomUp) {
    DibInfo info = ReadDibInfo(LittleEndianBytes(infoBytes));
    if (bottomUp) *bottomUp = !info.topDown;
    // Per-pixel alpha applies only to uncompressed 32-bit bitmaps; for others the request is
    // ignored and the image is returned as decoded.
    const bool alphaChannel = alpha == Alpha::kPremultiplied && info.bitCount == 32 && info.compression == BiRgb;
    if (alphaChannel) info.masks[3] = 0xFF000000;
    const QImage image = Decode(info, bits, budget);
    return alphaChannel && !image.isNull() ? Premultiplied(image) : image;
}

QImage ReadPacked(std::span<const uint8_t> dib, Budget& budget, bool* bottomUp) {
    const LittleEndianBytes bytes(dib);
    const DibInfo info = ReadDibInfo(bytes);
    if (bottomUp) *bottomUp = !info.topDown;
    // The pixel bits begin right after the header and colour table, info.size bytes into the
    // record's data.
    return Decode(info, bytes.From(info.size), budget);
}

QImage WithoutColour(const QImage& image, QRgb transparent) {
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        // Only the low 24 bits are compared, so alpha plays no part in the match. Zero is a fully
        // transparent pixel.
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (transparent & 0xFFFFFF)) line[x] = 0;
    }
    return result;
}

}  // namespace MetafileBitmap
