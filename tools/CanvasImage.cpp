/*
 * Converts a painted canvas to a Qt image and stores it as PNG.
 */
#include "CanvasImage.h"

#include <QString>
#include <stdexcept>

QImage ToImage(const CoverageCanvas& canvas) {
    const int pixels = canvas.Size();
    QImage image(pixels, pixels, QImage::Format_ARGB32);
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            const Rgba p = canvas.Pixel(x, y);
            // ARGB32 holds colour that is not premultiplied, as Pixel returns it, so only alpha
            // needs scaling, from 0..1.
            image.setPixel(x, y, qRgba(qRound(p.red), qRound(p.green), qRound(p.blue), qRound(p.alpha * 255)));
        }
    }
    return image;
}

void SavePng(const QImage& image, const std::string& path) {
    if (!image.save(QString::fromStdString(path), "PNG")) {
        throw std::runtime_error("cannot write " + path);
    }
}
