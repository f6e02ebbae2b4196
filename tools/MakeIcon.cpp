// Writes MAINICON.ico (32 x 32, 16 colours), the same picture as tarvik-32.png and a smooth
// tarvik-128.png for the desktop, into the folder given as the only argument.
#include "CoverageCanvas.h"
#include "FileOutput.h"
#include "IcoEncoder.h"
#include "IconScene.h"
#include "Quantize.h"
#include "VgaPalette.h"

#include <QImage>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

constexpr int SamplesPerEdge = 8;

QImage PngOfIcon(const IndexedImage& image, const std::vector<bool>& transparent) {
    QImage png(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb colour = VgaPalette::Colours()[image.At(x, y)];
            const bool clear = transparent[static_cast<std::size_t>(y) * image.width + x];
            png.setPixel(x, y, qRgba(colour.red, colour.green, colour.blue, clear ? 0 : 255));
        }
    }
    return png;
}

QImage SmoothPng(int pixels) {
    CoverageCanvas canvas(pixels, IconScene::DesignSize, SamplesPerEdge);
    IconScene::Paint(canvas);
    QImage png(pixels, pixels, QImage::Format_ARGB32);
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            const Rgba p = canvas.Pixel(x, y);
            png.setPixel(x, y, qRgba(qRound(p.red), qRound(p.green), qRound(p.blue), qRound(p.alpha * 255)));
        }
    }
    return png;
}

void SavePng(const QImage& image, const std::string& path) {
    if (!image.save(QString::fromStdString(path), "PNG")) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }
    try {
        const std::string folder = argv[1];
        CoverageCanvas canvas(32, IconScene::DesignSize, SamplesPerEdge, CoverageCanvas::Edges::Hard);
        IconScene::Paint(canvas);
        IndexedImage image = QuantizeToVga(canvas);
        const std::vector<bool> transparent = MostlyTransparent(canvas);
        for (std::size_t i = 0; i < transparent.size(); ++i) {
            image.indexes[i] = transparent[i] ? uint8_t{VgaPalette::Black} : image.indexes[i];
        }
        WriteFileBytes(folder + "/MAINICON.ico", EncodeIco(image, transparent));
        SavePng(PngOfIcon(image, transparent), folder + "/tarvik-32.png");
        SavePng(SmoothPng(128), folder + "/tarvik-128.png");
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
