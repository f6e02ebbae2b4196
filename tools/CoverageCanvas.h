#pragma once

#include "Canvas.h"

#include <vector>

// A picture painted shape by shape, each pixel covered in proportion to the share of its
// sub-samples inside the shape. Everything is plain arithmetic, so the same drawing gives the
// same pixels on every machine and every run.
class CoverageCanvas : public Canvas {
public:
    // `designSize` design units span `pixels` pixels both ways; `samples` per pixel edge.
    // With hard edges a pixel takes a shape's colour whole when the shape covers at least half
    // of it, and not at all otherwise: small pictures in few colours stay crisp that way.
    enum class Edges { Soft, Hard };
    CoverageCanvas(int pixels, double designSize, int samples, Edges edges = Edges::Soft);

    int Size() const { return pixels_; }
    void Paint(const Shape& shape, Rgba colour) override;
    // Colour not premultiplied; alpha is the covered share.
    Rgba Pixel(int x, int y) const;

private:
    double Coverage(const Shape& shape, int x, int y) const;

    int pixels_;
    double unitsPerPixel_;
    int samples_;
    Edges edges_;
    std::vector<Rgba> premultiplied_;
};
