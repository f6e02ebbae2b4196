#pragma once

#include <QByteArray>
#include <cstdint>
#include <gtest/gtest.h>

// Reading the uncompressed 4-bit device-independent bitmaps inside the die faces and the icon.
namespace ResourceDib {

constexpr qsizetype HeaderSize = 40;
constexpr qsizetype PaletteSize = 16 * 4;

enum Colour : uint8_t { Black = 0, Red = 9, Yellow = 11, White = 15 };

// BITMAPINFOHEADER at `offset`: the size, 1 plane, 4 bits, no compression, 16 colours, followed
// by the standard VGA palette in its usual order.
testing::AssertionResult IsVgaDib4(const QByteArray& bytes, qsizetype offset, int width, int heightField);

// Palette index of pixel (x, y), y counted from the top, in bottom-up rows starting at `pixels`.
uint8_t PixelAt(const QByteArray& bytes, qsizetype pixels, int width, int height, int x, int y);

}  // namespace ResourceDib
