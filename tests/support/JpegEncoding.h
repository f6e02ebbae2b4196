#pragma once

#include <QByteArray>
#include <QImage>

// A picture encoded by libjpeg itself (RGB, or one grey channel for a greyscale image), the way a
// camera or an editor writes it. The tests make their JPEG data this way rather than through Qt's
// writer, which a Qt built without its JPEG plugin (the Windows build's) does not have.
QByteArray JpegEncoded(const QImage& image, int quality = 95, bool progressive = false);
