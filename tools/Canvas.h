#pragma once

#include "Shapes.h"

struct Rgba {
    double red;
    double green;
    double blue;
    double alpha;
};

// Something a drawing is painted on, shape by shape, later shapes over earlier ones.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void Paint(const Shape& shape, Rgba colour) = 0;
};
