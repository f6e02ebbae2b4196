/*
 * Paints a die face in layers: green square, black rounded square, smaller white one, then the
 * pips. Each layer covers the ones before it, so the black left showing around the white becomes
 * the outline. The palette version quantizes the same painting at one pixel per design unit.
 */
#include "DieFace.h"

#include "CoverageCanvas.h"
#include "Quantize.h"

#include <stdexcept>
#include <vector>

namespace {

constexpr double FaceSize = 64;
constexpr double OutlineWidth = 2;
constexpr double CornerRadius = 11;
constexpr double PipRadius = 6;
// Columns and rows of a 3 by 3 pip grid, 16 units apart and symmetric about the centre.
constexpr double Near = 16, Middle = 32, Far = 48;

const Rgba TableGreen{0, 128, 0, 1};
const Rgba Ink{0, 0, 0, 1};
const Rgba Paper{255, 255, 255, 1};

std::vector<Point> PipCentres(int pips) {
    switch (pips) {
    case 1: return {{Middle, Middle}};
    case 2: return {{Far, Near}, {Near, Far}};
    case 3: return {{Far, Near}, {Middle, Middle}, {Near, Far}};
    case 4: return {{Near, Near}, {Far, Near}, {Near, Far}, {Far, Far}};
    case 5: return {{Near, Near}, {Far, Near}, {Middle, Middle}, {Near, Far}, {Far, Far}};
    case 6: return {{Near, Near}, {Near, Middle}, {Near, Far}, {Far, Near}, {Far, Middle}, {Far, Far}};
    default: throw std::invalid_argument("a die face has 1 to 6 pips");
    }
}

}  // namespace

CoverageCanvas PaintDieFace(int pips, int pixels) {
    constexpr int samplesPerEdge = 8;
    CoverageCanvas canvas(pixels, FaceSize, samplesPerEdge);
    canvas.Paint(Shapes::Rect({0, 0}, {FaceSize, FaceSize}), TableGreen);
    canvas.Paint(Shapes::RoundedRect({0, 0}, {FaceSize, FaceSize}, CornerRadius), Ink);
    // The radius shrinks with the inset, 11 - 2 = 9, so both corner arcs share a centre and the
    // outline stays 2 units wide around the bend.
    canvas.Paint(Shapes::RoundedRect({OutlineWidth, OutlineWidth}, {FaceSize - OutlineWidth, FaceSize - OutlineWidth},
                                     CornerRadius - OutlineWidth),
                 Paper);
    for (const Point& centre : PipCentres(pips)) {
        canvas.Paint(Shapes::Disc(centre, PipRadius), Ink);
    }
    return canvas;
}

IndexedImage DrawDieFace(int pips) { return QuantizeToVga(PaintDieFace(pips, static_cast<int>(FaceSize))); }
