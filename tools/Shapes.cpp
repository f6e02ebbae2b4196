/*
 * Builds shapes in two forms that must agree: a test for points and SVG path text. Each test holds
 * its geometry by value and can outlive the call that made it, while the basic shapes write their
 * outlines at once through PathData. Shapes on a face work in the face's own coordinates: ToFace
 * brings a tested point into them and OnScreen takes outline points back out. Changing the
 * geometry of one form needs the same change in the other, or the pixel and scalable pictures
 * differ.
 */
#include "Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace Shapes {
namespace {

// Signed area of the parallelogram spanned by a and b, zero when they are parallel.
double Cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
double Length(Point v) { return std::hypot(v.x, v.y); }

// Coordinates of a screen point along the face's two edges.
Point ToFace(const Face& face, Point p) {
    const Point d{p.x - face.corner.x, p.y - face.corner.y};
    // Cramer's rule solves d = u * across + v * down. With across (10, 0), down (0, 5) and d (5,
    // 5), area is 50 and the result is (25 / 50, 50 / 50) = (0.5, 1). The edges must not be
    // parallel, as area would be zero.
    const double area = Cross(face.across, face.down);
    return {Cross(d, face.down) / area, Cross(face.across, d) / area};
}

Point OnScreen(const Face& face, Point f) {
    return {face.corner.x + f.x * face.across.x + f.y * face.down.x,
            face.corner.y + f.x * face.across.y + f.y * face.down.y};
}

// Path data with a fixed number of decimals, so the written picture is the same on every machine.
class PathData {
public:
    PathData& Command(char command, std::initializer_list<double> numbers) {
        text_ += command;
        bool first = true;
        for (double number : numbers) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.3f", number);
            std::string written = buffer;
            // The decimal point stops the trimming, so 100.000 keeps its whole zeros: it becomes
            // "100." and then 100, while 2.500 becomes 2.5. A tiny negative such as -0.0001 prints
            // as -0.000 and ends as plain 0.
            written.erase(written.find_last_not_of('0') + 1);
            if (written.back() == '.') written.pop_back();
            if (written == "-0") written = "0";
            if (!first) text_ += ' ';
            text_ += written;
            first = false;
        }
        return *this;
    }
    std::string Close() { return text_ + 'Z'; }

private:
    std::string text_;
};

// A circle as four cubic Bézier quarters (within 0.03 % of the radius). Béziers survive an affine map
// unchanged in kind, so `map` may carry the circle onto a face as an ellipse.
template <class Map>
std::string BezierCircle(Point centre, double radius, Map map) {
    // Handle length for a quarter of a unit circle, 4 / 3 * (sqrt(2) - 1).
    constexpr double k = 0.5522847498307936;
    const std::array<Point, 4> directions{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    const auto at = [&](Point direction, Point tangent, double along) {
        return map(Point{centre.x + radius * (direction.x + along * tangent.x),
                         centre.y + radius * (direction.y + along * tangent.y)});
    };
    PathData path;
    const Point start = at(directions[0], {0, 0}, 0);
    path.Command('M', {start.x, start.y});
    for (std::size_t i = 0; i < directions.size(); ++i) {
        const Point from = directions[i], to = directions[(i + 1) % directions.size()];
        // Each handle leaves its end point along the tangent, which is the direction of the other
        // end. For radius 10 about the origin the first quarter runs from (10, 0) through (10,
        // 5.52) and (5.52, 10) to (0, 10).
        const Point c1 = at(from, to, k), c2 = at(to, from, k), end = at(to, {0, 0}, 0);
        path.Command('C', {c1.x, c1.y, c2.x, c2.y, end.x, end.y});
    }
    return path.Close();
}

Point Identity(Point p) { return p; }

std::string Polygon(std::initializer_list<Point> corners) {
    PathData path;
    char command = 'M';
    for (const Point& p : corners) {
        path.Command(command, {p.x, p.y});
        command = 'L';
    }
    return path.Close();
}

}  // namespace

Shape Disc(Point centre, double radius) {
    return {[=](Point p) { return std::hypot(p.x - centre.x, p.y - centre.y) <= radius; },
            {BezierCircle(centre, radius, Identity)}};
}

Shape RoundedRect(Point topLeft, Point bottomRight, double radius) {
    const double left = topLeft.x, top = topLeft.y, right = bottomRight.x, bottom = bottomRight.y, r = radius;
    // The contour runs clockwise on screen from the top edge. In each arc the flags 0 and 1 pick
    // the short way round and the clockwise sweep, which makes the corner bulge outwards.
    const std::string outline = PathData()
                                    .Command('M', {left + r, top})
                                    .Command('L', {right - r, top})
                                    .Command('A', {r, r, 0, 0, 1, right, top + r})
                                    .Command('L', {right, bottom - r})
                                    .Command('A', {r, r, 0, 0, 1, right - r, bottom})
                                    .Command('L', {left + r, bottom})
                                    .Command('A', {r, r, 0, 0, 1, left, bottom - r})
                                    .Command('L', {left, top + r})
                                    .Command('A', {r, r, 0, 0, 1, left + r, top})
                                    .Close();
    return {[=](Point p) {
                if (p.x < left || p.x > right || p.y < top || p.y > bottom) {
                    return false;
                }
                // Clamping finds the nearest point of the inner rectangle that holds the corner
                // centres. With a box from 0 to 10 and r = 2, (0.5, 0.5) is 2.12 from (2, 2) and
                // falls outside, while (1, 1) is 1.41 away and inside. The radius may be at most
                // half of either side, because std::clamp needs ordered bounds.
                const double nearestX = std::clamp(p.x, left + r, right - r);
                const double nearestY = std::clamp(p.y, top + r, bottom - r);
                return std::hypot(p.x - nearestX, p.y - nearestY) <= r;
            },
            {outline}};
}

Shape Rect(Point topLeft, Point bottomRight) {
    return {
        [=](Point p) { return p.x >= topLeft.x && p.x <= bottomRight.x && p.y >= topLeft.y && p.y <= bottomRight.y; },
        {Polygon({topLeft, {bottomRight.x, topLeft.y}, bottomRight, {topLeft.x, bottomRight.y}})}};
}

Shape FaceInset(const Face& face, double distance) {
    const double area = std::abs(Cross(face.across, face.down));
    // Area divided by the length of one edge is the distance between the two sides parallel to it,
    // so this turns a screen distance into a fraction of the face. For a face 10 by 5 and distance
    // 1 the margins are 5 / 50 = 0.1 across and 10 / 50 = 0.2 down. The margins must stay below
    // 0.5 to leave an interior.
    const double marginAcross = distance * Length(face.down) / area;
    const double marginDown = distance * Length(face.across) / area;
    const double a0 = marginAcross, a1 = 1 - marginAcross, d0 = marginDown, d1 = 1 - marginDown;
    return {[=](Point p) {
                const Point f = ToFace(face, p);
                return f.x >= a0 && f.x <= a1 && f.y >= d0 && f.y <= d1;
            },
            {Polygon({OnScreen(face, {a0, d0}), OnScreen(face, {a1, d0}), OnScreen(face, {a1, d1}),
                      OnScreen(face, {a0, d1})})}};
}

// The radius is a fraction of the face's edges, so the pip is a circle in face coordinates and
// usually an ellipse on screen.
Shape PipOnFace(const Face& face, Point at, double radius) {
    return {[=](Point p) {
                const Point f = ToFace(face, p);
                return std::hypot(f.x - at.x, f.y - at.y) <= radius;
            },
            {BezierCircle(at, radius, [&](Point f) { return OnScreen(face, f); })}};
}

Shape RingArc(Point centre, double innerRadius, double outerRadius, double fromDegrees, double toDegrees) {
    const auto at = [&](double radius, double degrees) {
        const double radians = degrees * std::numbers::pi / 180;
        return Point{centre.x + radius * std::cos(radians), centre.y + radius * std::sin(radians)};
    };
    // On a screen whose y grows downwards, SVG's positive sweep runs clockwise, as the angles here do.
    const double large = toDegrees - fromDegrees > 180 ? 1 : 0;
    const Point outerFrom = at(outerRadius, fromDegrees), outerTo = at(outerRadius, toDegrees);
    const Point innerTo = at(innerRadius, toDegrees), innerFrom = at(innerRadius, fromDegrees);
    // Follows the outer arc forwards, steps in to the inner radius and returns with the opposite
    // sweep. Both arcs share the large flag, since they span the same angle; without it a span of
    // 240 degrees would be drawn as the remaining 120.
    const std::string outline = PathData()
                                    .Command('M', {outerFrom.x, outerFrom.y})
                                    .Command('A', {outerRadius, outerRadius, 0, large, 1, outerTo.x, outerTo.y})
                                    .Command('L', {innerTo.x, innerTo.y})
                                    .Command('A', {innerRadius, innerRadius, 0, large, 0, innerFrom.x, innerFrom.y})
                                    .Close();
    return {[=](Point p) {
                const double distance = std::hypot(p.x - centre.x, p.y - centre.y);
                if (distance < innerRadius || distance > outerRadius) {
                    return false;
                }
                double degrees = std::atan2(p.y - centre.y, p.x - centre.x) * 180 / std::numbers::pi;
                // atan2 gives -180 to 180, so the angle is raised by full turns until it reaches
                // the start: for an arc from 200 to 400, a point at 10 becomes 370 and is inside.
                // It is never lowered, so fromDegrees must be at least -180.
                while (degrees < fromDegrees) {
                    degrees += 360;
                }
                return degrees <= toDegrees;
            },
            {outline}};
}

Shape Union(Shape first, Shape second) {
    std::vector<std::string> outlines = first.outlines;
    outlines.insert(outlines.end(), second.outlines.begin(), second.outlines.end());
    return {[first = std::move(first.contains), second = std::move(second.contains)](Point p) {
                return first(p) || second(p);
            },
            std::move(outlines)};
}

}  // namespace Shapes
