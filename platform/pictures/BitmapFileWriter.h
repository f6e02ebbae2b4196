#pragma once

#include <QByteArray>
#include <QImage>
#include <QIODevice>
#include <cstdint>

// Writing Windows bitmap files (file header, 40-byte info header, palette, bottom-up rows) straight
// to a device, a band of rows at a time: neither the file nor a second copy of the picture is ever
// held whole. A device that takes fewer bytes than given raises Exception "Stream write error".

// Writes image: with its palette at paletteBitCount (1, 4 or 8) bits per pixel for an Indexed8 image
// that has one, 24 bits per pixel otherwise (alpha dropped).
void WriteBitmapFile(QIODevice& device, const QImage& image, int paletteBitCount);

// A 24-bit bitmap file whose rows arrive top row first, as a decoder makes them, written onto a
// seekable device: every full band of rows goes straight to where it belongs in the bottom-up file.
class TopDownBitmapWriter {
public:
    // Writes the headers at the device's start.
    TopDownBitmapWriter(QIODevice& device, int width, int height);

    // Where the next row's pixels go: 3 bytes a pixel in blue, green, red order. Call RowDone once
    // it is filled, for every row from the top.
    uchar* NextRow();
    void RowDone();

private:
    void WriteBand();

    QIODevice& device_;
    int width_;
    int height_;
    uint64_t stride_;
    int bandTop_ = 0;   // first row of the band being filled
    int bandRows_ = 0;  // rows in that band
    int filled_ = 0;    // rows of it filled so far
    QByteArray band_;   // the band's rows in file order (its last row first)
};
