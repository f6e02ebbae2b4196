#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Shapes {
namespace {

double Cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
double Length(Point v) { return std::hypot(v.x, v.y); }

// Coordinates of a screen point along the face's two edges.
Point ToFace(const Face& face, Point p) {
    const Point d{p.x - face.corner.x, p.y - face.corner.y};
    const double area = Cross(face.across, face.down);
    return {Cross(d, face.down) / area, Cross(face.across, d) / area};
}

} // namespace

Shape Disc(Point centre, double radius) {
    return [=](Point p) { return std::hypot(p.x - centre.x, p.y - centre.y) <= radius; };
}

Shape RoundedRect(Point topLeft, Point bottomRight, double radius) {
    return [=](Point p) {
        if (p.x < topLeft.x || p.x > bottomRight.x || p.y < topLeft.y || p.y > bottomRight.y) {
            return false;
        }
        const double nearestX = std::clamp(p.x, topLeft.x + radius, bottomRight.x - radius);
        const double nearestY = std::clamp(p.y, topLeft.y + radius, bottomRight.y - radius);
        return std::hypot(p.x - nearestX, p.y - nearestY) <= radius;
    };
}

Shape Rect(Point topLeft, Point bottomRight) {
    return [=](Point p) {
        return p.x >= topLeft.x && p.x <= bottomRight.x && p.y >= topLeft.y && p.y <= bottomRight.y;
    };
}

Shape FaceInset(const Face& face, double distance) {
    const double area = std::abs(Cross(face.across, face.down));
    const double marginAcross = distance * Length(face.down) / area;
    const double marginDown = distance * Length(face.across) / area;
    return [=](Point p) {
        const Point f = ToFace(face, p);
        return f.x >= marginAcross && f.x <= 1 - marginAcross && f.y >= marginDown && f.y <= 1 - marginDown;
    };
}

Shape PipOnFace(const Face& face, Point at, double radius) {
    return [=](Point p) {
        const Point f = ToFace(face, p);
        return std::hypot(f.x - at.x, f.y - at.y) <= radius;
    };
}

Shape RingArc(Point centre, double innerRadius, double outerRadius, double fromDegrees, double toDegrees) {
    return [=](Point p) {
        const double distance = std::hypot(p.x - centre.x, p.y - centre.y);
        if (distance < innerRadius || distance > outerRadius) {
            return false;
        }
        double degrees = std::atan2(p.y - centre.y, p.x - centre.x) * 180 / std::numbers::pi;
        while (degrees < fromDegrees) {
            degrees += 360;
        }
        return degrees <= toDegrees;
    };
}

Shape Union(Shape first, Shape second) {
    return [=](Point p) { return first(p) || second(p); };
}

} // namespace Shapes
