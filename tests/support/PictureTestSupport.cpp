/*
 * Helpers that carry pictures to and from bytes and compare them pixel by pixel. Encoded and
 * QtDecoded go through an encoder or reader other than the picture class under test, Saved
 * collects what that class writes, and LargestChannelDifference gives one number to hold against a
 * tolerance, which lossy formats need.
 */
#include "PictureTestSupport.h"

#include "JpegEncoding.h"

#include "platform/pictures/Graphic.h"

#include <QColor>

#include <algorithm>
#include <cstdlib>
#include <ostream>

void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

QByteArray Saved(const TGraphic& graphic) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    graphic.SaveToStream(buffer);
    return buffer.data();
}

namespace {

int ChannelDifference(QRgb first, QRgb second) {
    if (qAlpha(first) == 0 && qAlpha(second) == 0) return 0;
    return std::max({std::abs(qRed(first) - qRed(second)), std::abs(qGreen(first) - qGreen(second)),
                     std::abs(qBlue(first) - qBlue(second)), std::abs(qAlpha(first) - qAlpha(second))});
}

}  // namespace

int LargestChannelDifference(const QImage& first, const QImage& second) {
    if (first.size() != second.size()) return 256;
    // Both go to unpremultiplied ARGB, so pictures stored in different formats compare by colour,
    // not by memory layout.
    const QImage a = first.convertToFormat(QImage::Format_ARGB32);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, ChannelDifference(a.pixel(x, y), b.pixel(x, y)));
    }
    return largest;
}

QImage QtDecoded(const QByteArray& bytes, const char* format) { return QImage::fromData(bytes, format); }

// Red grows with x and green with y: at width 3 the reds are 0, 127 and 255. The max keeps a side
// of one pixel from dividing by zero.
QImage Gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1), 128));
    }
    return image;
}

QByteArray Encoded(const QImage& image, const char* format) {
    if (qstricmp(format, "JPG") == 0 || qstricmp(format, "JPEG") == 0) return JpegEncoded(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
