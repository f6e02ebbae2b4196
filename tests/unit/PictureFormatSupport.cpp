/*
 * Helpers for the picture format tests: they turn exceptions into comparable text, measure how far
 * two images differ, and supply images from Qt's own decoder or from a formula. GoogleTest picks
 * up PrintTo by its argument type when it reports a failed comparison.
 */
#include "PictureFormatSupport.h"

#include <QColor>

#include <ostream>

#include <algorithm>
#include <cstdlib>

void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// Returns text in every case, so one comparison tells the expected message from another exception
// or none.
QString InvalidGraphicMessage(const std::function<void()>& action) {
    try {
        action();
    } catch (const EInvalidGraphic& error) {
        return error.Message();
    } catch (const std::exception& error) {
        return QStringLiteral("other exception: %1").arg(QString::fromUtf8(error.what()));
    }
    return QStringLiteral("no exception");
}

namespace {

int ChannelDifference(QRgb first, QRgb second) {
    return std::max({std::abs(qRed(first) - qRed(second)), std::abs(qGreen(first) - qGreen(second)),
                     std::abs(qBlue(first) - qBlue(second)), std::abs(qAlpha(first) - qAlpha(second))});
}

}  // namespace

int LargestChannelDifference(const QImage& first, const QImage& second) {
    // One more than two 8-bit channels can differ, so it fails any tolerance up to 255.
    if (first.size() != second.size()) return 256;
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) largest = std::max(largest, ChannelDifference(a.pixel(x, y), b.pixel(x, y)));
    }
    return largest;
}

QImage QtDecoded(const QByteArray& bytes, const char* format) { return QImage::fromData(bytes, format); }

QImage Gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Red grows with x and green with y: at width 5, x = 2 gives 2 * 255 / 4 = 127. The max
        // keeps a side of one pixel from dividing by zero.
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1), 128));
    }
    return image;
}
