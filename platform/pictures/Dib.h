#pragma once

#include "platform/base/LittleEndianBytes.h"

#include <QImage>
#include <QList>
#include <QRgb>
#include <array>
#include <cstdint>
#include <span>

// The device-independent bitmap that Windows bitmap files and icons share: an info header, optional
// colour masks, a palette and the pixel rows. Anything damaged or hostile raises MalformedBytes.

enum DibCompression : uint32_t { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3 };

struct DibInfo {
    int width = 0;
    int height = 0;  // rows, whichever way they are stored
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = BiRgb;
    uint32_t imageSize = 0;           // bytes of pixel data as the header states them (may be 0)
    std::array<uint32_t, 4> masks{};  // red, green, blue, alpha
    QList<QRgb> palette;
    uint64_t size = 0;  // bytes taken by the header, the masks and the palette
};

// Largest picture held, in pixels: its 32-bit copy stays within a gigabyte. A larger one raises
// EOutOfResources, not MalformedBytes: it may be a sound picture, only too large for us.
inline constexpr uint64_t kMaxDibPixels = uint64_t(1) << 28;

// Reads the info header at the start of bytes and the masks and palette that follow it.
DibInfo ReadDibInfo(const LittleEndianBytes& bytes);

// Bytes one row of uncompressed pixels takes, padded to a multiple of 4.
uint64_t DibRowStride(int width, int bitCount);
// Bytes all rows of uncompressed pixels take; UINT64_MAX when that does not fit in 64 bits.
uint64_t DibPixelBytes(const DibInfo& info);

// Decodes the pixel rows (EOutOfResources for a picture beyond the pixel budget): Indexed8 with the palette for 1, 4
// and 8 bits per pixel, RGB32 otherwise (ARGB32 when bit fields give an alpha channel).
QImage DecodeDibPixels(const DibInfo& info, std::span<const uint8_t> pixels);
