#pragma once

#include <functional>
#include <string>
#include <vector>

// Shapes in design units, each both as a membership test (so one drawing renders at any pixel size)
// and as closed outlines (so the same drawing can be written as a scalable picture).
struct Point {
    double x;
    double y;
};

struct Shape {
    std::function<bool(Point)> contains;
    // SVG path data, one closed contour each; the shape is their union. Filled one by one in an opaque
    // colour they give the same picture as the membership test, whichever way each contour winds.
    std::vector<std::string> outlines;

    bool operator()(Point p) const { return contains(p); }
};

// A parallelogram spanned from a corner by two edges; the projection of a cube's face.
struct Face {
    Point corner;
    Point across;
    Point down;
};

namespace Shapes {

Shape Disc(Point centre, double radius);
Shape RoundedRect(Point topLeft, Point bottomRight, double radius);
Shape Rect(Point topLeft, Point bottomRight);

// The face shrunk by the same distance from each of its four edges.
Shape FaceInset(const Face& face, double distance);

// A round pip in the face's own coordinates (0..1 both ways), seen in the face's projection.
Shape PipOnFace(const Face& face, Point at, double radius);

// The part of a ring (between two radii) whose direction from the centre lies within the
// arc from `fromDegrees` to `toDegrees`, counted clockwise on screen from "east"; less than a full turn.
Shape RingArc(Point centre, double innerRadius, double outerRadius, double fromDegrees, double toDegrees);

Shape Union(Shape first, Shape second);

}  // namespace Shapes
