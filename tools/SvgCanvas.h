#pragma once

#include "Canvas.h"

#include <string>

// A drawing written as an SVG document: each outline of each shape becomes one filled path, in the
// order painted, with the design units as the user units.
class SvgCanvas : public Canvas {
public:
    explicit SvgCanvas(double designSize) : designSize_(designSize) {}

    void Paint(const Shape& shape, Rgba colour) override;
    // The whole document, shown at `pixels` pixels unless the reader scales it.
    std::string Document(int pixels) const;

private:
    double designSize_;
    std::string paths_;
};
