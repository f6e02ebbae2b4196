#pragma once

#include <functional>

// Shapes as membership tests in design units, so one drawing renders at any pixel size.
struct Point {
    double x;
    double y;
};

using Shape = std::function<bool(Point)>;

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
// arc from `fromDegrees` to `toDegrees`, counted clockwise on screen from "east".
Shape RingArc(Point centre, double innerRadius, double outerRadius, double fromDegrees, double toDegrees);

Shape Union(Shape first, Shape second);

} // namespace Shapes
