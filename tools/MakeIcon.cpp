// Writes MAINICON.ico (32 x 32, 16 colours), smooth tarvik-<size>.png for every size of the desktop's
// icon theme and the scalable tarvik.svg, all from the one drawing, into the folder given as the only
// argument.
#include "CanvasImage.h"
#include "CoverageCanvas.h"
#include "FileOutput.h"
#include "IcoEncoder.h"
#include "IconScene.h"
#include "Quantize.h"
#include "SvgCanvas.h"
#include "VgaPalette.h"

#include <QImage>
#include <exception>
#include <iostream>
#include <string>

namespace {

constexpr int SamplesPerEdge = 8;
// Large renderings have more pixels on every edge; fewer samples a pixel keep them as smooth and
// keep the generator quick.
constexpr int SamplesPerEdgeAt(int pixels) { return pixels <= 32 ? SamplesPerEdge : pixels <= 64 ? 6 : 4; }
// The sizes of the hicolor icon theme that desktops look up for applications.
constexpr int ThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int SvgNominalPixels = 256;

QImage SmoothPng(int pixels) {
    CoverageCanvas canvas(pixels, IconScene::DesignSize, SamplesPerEdgeAt(pixels));
    IconScene::Paint(canvas);
    return ToImage(canvas);
}

}  // namespace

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
        for (const int pixels : ThemeSizes) {
            SavePng(SmoothPng(pixels), folder + "/tarvik-" + std::to_string(pixels) + ".png");
        }
        SvgCanvas svg(IconScene::DesignSize);
        IconScene::Paint(svg);
        const std::string document = svg.Document(SvgNominalPixels);
        WriteFileBytes(folder + "/tarvik.svg", std::vector<uint8_t>(document.begin(), document.end()));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
