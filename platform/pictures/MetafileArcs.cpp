/*
 * Converts boxes and ray points into Qt's arc angles and builds painter paths from them. Boxes are
 * normalised first, so swapped corners give the same ellipse. Arc and the two end point functions
 * share one angle calculation, which keeps the reported ends on the drawn arc.
 */
#include "platform/pictures/MetafileArcs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace MetafileArcs {
namespace {

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

// The angle Qt's arcTo takes for the point where the ray from the centre through point meets the
// ellipse: Qt measures the ellipse's own parameter, counter-clockwise with y pointing down.
double ParameterDegrees(const QRectF& box, QPointF point) {
    const QPointF centre = box.center();
    const double a = box.width() / 2, b = box.height() / 2;
    // A box without width or height has no usable angle; 0 avoids the division by zero.
    if (a <= 0 || b <= 0) return 0;
    // Dividing by the half axes turns the ellipse into a unit circle. In a 200 x 100 box, a point
    // 100 right of and 50 above the centre gives atan2(1, 1), so 45 degrees.
    return std::atan2(-(point.y() - centre.y()) / b, (point.x() - centre.x()) / a) * kDegreesPerRadian;
}

double Sweep(double from, double to, bool counterClockwise) {
    // From 350 to 10 degrees the remainder is -340: counter-clockwise it becomes 20, clockwise it
    // stays -340. Equal angles give 360 or -360, never an empty arc.
    double sweep = std::fmod(to - from, 360.0);
    if (counterClockwise) {
        if (sweep <= 0) sweep += 360;
    } else {
        if (sweep >= 0) sweep -= 360;
    }
    return sweep;
}

QPointF OnEllipse(const QRectF& box, double degrees) {
    const double radians = degrees / kDegreesPerRadian;
    return QPointF(box.center().x() + box.width() / 2 * std::cos(radians),
                   box.center().y() - box.height() / 2 * std::sin(radians));
}

}  // namespace

QPainterPath Arc(const QRectF& rawBox, QPointF start, QPointF end, bool counterClockwise, Closing closing) {
    const QRectF box = rawBox.normalized();
    const double from = ParameterDegrees(box, start);
    const double sweep = Sweep(from, ParameterDegrees(box, end), counterClockwise);
    QPainterPath path;
    if (closing == Closing::kPie) {
        // Starting at the centre makes arcTo add the first radius and closeSubpath the second. The
        // other branch starts on the ellipse, so closing it draws the chord.
        path.moveTo(box.center());
        path.arcTo(box, from, sweep);
    } else {
        path.arcMoveTo(box, from);
        path.arcTo(box, from, sweep);
    }
    if (closing != Closing::kOpen) path.closeSubpath();
    return path;
}

QPointF ArcStart(const QRectF& box, QPointF start) {
    return OnEllipse(box.normalized(), ParameterDegrees(box.normalized(), start));
}

QPointF ArcEnd(const QRectF& box, QPointF end) {
    return OnEllipse(box.normalized(), ParameterDegrees(box.normalized(), end));
}

QPainterPath AngleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees) {
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    path.arcMoveTo(box, startDegrees);
    path.arcTo(box, startDegrees, std::clamp(sweepDegrees, -3600.0, 3600.0));
    return path;
}

}  // namespace MetafileArcs
