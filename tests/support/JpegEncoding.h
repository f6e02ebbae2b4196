#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdio>
#include <functional>

#include <jpeglib.h>

// A picture encoded by libjpeg itself (RGB, or one grey channel for a greyscale image), the way a
// camera or an editor writes it. The tests make their JPEG data this way rather than through Qt's
// writer, which a Qt built without its JPEG plugin (the Windows build's) does not have.
QByteArray JpegEncoded(const QImage& image, int quality = 95, bool progressive = false);

// What JpegEncoded is made of: rows of `components` samples a pixel in colour space `given`, each
// asked for by its index, stored in colour space `stored`.
struct JpegRows {
    int width;
    int height;
    int components;
    J_COLOR_SPACE given;
    J_COLOR_SPACE stored;
    std::function<const JSAMPLE*(int y)> row;
};
QByteArray JpegEncoded(const JpegRows& rows, int quality = 95, bool progressive = false);
