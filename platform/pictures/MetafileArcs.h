#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// The elliptic arcs of Arc, ArcTo, Chord and Pie: an ellipse's bounding box and two points whose
// rays from the centre cut the ellipse where the arc starts and ends, drawn either way round.
namespace MetafileArcs {

enum class Closing { kOpen, kChord, kPie };

// counterClockwise: as seen in the coordinates the box is given in, with y pointing down. Equal
// start and end rays make the whole ellipse.
QPainterPath Arc(const QRectF& box, QPointF start, QPointF end, bool counterClockwise, Closing closing);

// Where the arc of Arc(...) starts and ends.
QPointF ArcStart(const QRectF& box, QPointF start);
QPointF ArcEnd(const QRectF& box, QPointF end);

// AngleArc: a circle's arc from startDegrees over sweepDegrees, counter-clockwise for positive
// sweeps as seen with y pointing up (the way Windows measures angles).
QPainterPath AngleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees);

}  // namespace MetafileArcs
