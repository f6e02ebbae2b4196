// Writes the six die faces K1.bmp .. K6.bmp into the folder given as the only argument, and beside
// each the same face drawn at twice the density in full colour, K1@2x.png .. K6@2x.png, which Qt's
// naming marks as the rendering for screens of twice the density.
#include "BmpEncoder.h"
#include "CanvasImage.h"
#include "DieFace.h"
#include "FileOutput.h"

#include <exception>
#include <iostream>
#include <string>

namespace {

constexpr int FacePixels = 64;
constexpr int DenseRatio = 2;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }
    try {
        for (int pips = 1; pips <= 6; ++pips) {
            const std::string face = std::string(argv[1]) + "/K" + std::to_string(pips);
            WriteFileBytes(face + ".bmp", EncodeBmp(DrawDieFace(pips)));
            // The face covers the whole square, so the rendering needs no alpha channel.
            SavePng(ToImage(PaintDieFace(pips, DenseRatio * FacePixels)).convertToFormat(QImage::Format_RGB32),
                    face + "@2x.png");
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
