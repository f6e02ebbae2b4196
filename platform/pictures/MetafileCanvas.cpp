/*
 * Turns drawing calls in logical coordinates into QPainter fills and strokes, under a state that
 * callers change between them. Free-standing figures go through Shape, and curves that go on from
 * the current position through AddOrStroke; both draw at once or, after BeginPath, add to path_.
 * Draw paints inside Drawing, which sets clip, raster mode and mapping and then restores the
 * painter. The path and the clip are held in painter coordinates, so later mapping changes do not
 * move them, while the position stays logical. Filling, stroking or clipping with the path uses it
 * up.
 */
#include "platform/pictures/MetafileCanvas.h"

#include "platform/pictures/MetafileArcs.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace {

enum Rop2 { kR2Black = 1, kR2Nop = 11, kR2CopyPen = 13, kR2White = 16 };

// Drawing deals with 11 (leave the destination alone) and 13 (plain copy) before calling this, so
// the default branch is only a fallback.
QPainter::CompositionMode Rop2Mode(int rop2) {
    switch (rop2) {
    case 1: return QPainter::RasterOp_ClearDestination;
    case 2: return QPainter::RasterOp_NotSourceAndNotDestination;
    case 3: return QPainter::RasterOp_NotSourceAndDestination;
    case 4: return QPainter::RasterOp_NotSource;
    case 5: return QPainter::RasterOp_SourceAndNotDestination;
    case 6: return QPainter::RasterOp_NotDestination;
    case 7: return QPainter::RasterOp_SourceXorDestination;
    case 8: return QPainter::RasterOp_NotSourceOrNotDestination;
    case 9: return QPainter::RasterOp_SourceAndDestination;
    case 10: return QPainter::RasterOp_NotSourceXorDestination;
    case 12: return QPainter::RasterOp_NotSourceOrDestination;
    case 14: return QPainter::RasterOp_SourceOrNotDestination;
    case 15: return QPainter::RasterOp_SourceOrDestination;
    case 16: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Appends the figures of source after its opening move, so that they go on from where target stands.
void Continue(QPainterPath& target, const QPainterPath& source) {
    // Element 0 is the opening move and is skipped; the caller has already brought target to that
    // point.
    for (int i = 1; i < source.elementCount(); ++i) {
        const QPainterPath::Element element = source.elementAt(i);
        if (element.isMoveTo()) {
            target.moveTo(element);
        } else if (element.isLineTo()) {
            target.lineTo(element);
        } else if (element.isCurveTo() && i + 2 < source.elementCount()) {
            // Qt stores a cubic as three elements, the first control point marked as the curve and
            // two data elements after it. Hence the bounds test above and the extra step of 2.
            target.cubicTo(element, source.elementAt(i + 1), source.elementAt(i + 2));
            i += 2;
        }
    }
}

// The path from a point on through the figures of another path, joined to it by a line.
QPainterPath From(QPointF start, const QPainterPath& then) {
    QPainterPath path(start);
    if (then.elementCount() == 0) return path;
    // This line reaches the opening point of then, which is why Continue may leave that point out.
    path.lineTo(then.elementAt(0));
    Continue(path, then);
    return path;
}

QPainterPath RectanglePath(const QRectF& box) {
    QPainterPath path;
    path.addRect(box);
    return path;
}

}  // namespace

MetafileCanvas::MetafileCanvas(QPainter& painter, const Device& device)
    : painter_(painter), device_(device), objects_(device.objectSlots) {}

// An object holds one kind at a time, so at most one of these tests succeeds. A region or an
// unused object leaves the state as it was.
void MetafileCanvas::SelectInState(const Object& object) {
    if (const auto* pen = std::get_if<Pen>(&object)) state_.pen = *pen;
    if (const auto* brush = std::get_if<Brush>(&object)) state_.brush = *brush;
    if (const auto* font = std::get_if<Font>(&object)) state_.font = *font;
}

// Selecting a region into a device context clips to it, as SelectClipRgn does.
void MetafileCanvas::SelectObject(uint32_t slot) {
    const Object* object = objects_.At(slot);
    if (!object) return;
    if (const auto* region = std::get_if<Region>(object)) return SelectClipRegion(region->area, kCopy, true);
    SelectInState(*object);
}

void MetafileCanvas::SelectStockObject(uint32_t stock) { SelectInState(MetafileStyle::StockObject(stock)); }

void MetafileCanvas::SetRop2(int mode) {
    if (mode >= kR2Black && mode <= kR2White) state_.rop2 = mode;
}

void MetafileCanvas::SaveState() { saved_.push_back(state_); }

void MetafileCanvas::RestoreState(int relative) {
    // With three saved states, -1 gives index 2 (the latest) and 1 gives index 0 (the oldest).
    // Zero gives -1 and is ignored, as is any number out of range.
    const qint64 index = relative < 0 ? qint64(saved_.size()) + relative : qint64(relative) - 1;
    if (index < 0 || index >= qint64(saved_.size())) return;
    state_ = saved_[size_t(index)];
    // The restored state and those saved after it are dropped, so the same number cannot be
    // restored twice. The path and the object table are not part of the state and stay as they
    // are.
    saved_.resize(size_t(index));
}

QTransform MetafileCanvas::LogicalToDevice() const { return state_.mapping.ToDevice(device_.pixelsPerMillimetre); }

// Qt applies the left factor first: logical units to device pixels, then device pixels to the
// painter.
QTransform MetafileCanvas::LogicalToPainter() const { return LogicalToDevice() * device_.toPainter; }

// Arcs turn counter-clockwise on the device by default; a mapping that mirrors turns them round.
bool MetafileCanvas::CounterClockwiseOnPainter() const {
    // The answer is for the logical coordinates in which the arcs are built. With y pointing up
    // the determinant is negative, so the default direction yields false here and the mapping
    // turns the arc back to counter-clockwise on the device.
    return !state_.arcClockwise == (LogicalToDevice().determinant() >= 0);
}

bool MetafileCanvas::Drawing(const std::function<void()>& draw, bool usesRop2) {
    if (usesRop2 && state_.rop2 == kR2Nop) return false;
    const QTransform mapping = LogicalToPainter();
    // A mapping that flattens everything has no inverse, which the brush and path code needs, so
    // such drawing is dropped before the painter is touched.
    if (!MetafileMapping::IsFinite(mapping) || mapping.determinant() == 0) return false;
    painter_.save();
    // Always clipped, at least to the picture: a picture records a clip without one before it as
    // replacing the clip it is later drawn with, so the picture's own rectangle must stand in for it.
    painter_.resetTransform();
    if (state_.clip) painter_.setClipPath(*state_.clip, Qt::IntersectClip);
    else painter_.setClipRect(device_.picture, Qt::IntersectClip);
    if (usesRop2 && state_.rop2 != kR2CopyPen) painter_.setCompositionMode(Rop2Mode(state_.rop2));
    // The clip is in painter coordinates and the shapes are logical, so the mapping may go on only
    // after the clip has been set.
    painter_.setTransform(mapping);
    draw();
    painter_.restore();
    return true;
}

void MetafileCanvas::Shape(const QPainterPath& logical, Paint paint) {
    if (buildingPath_) {
        // Mapped at once, because the mapping may change before the path is used. The figure
        // stands on its own, so the next line starts a new one at the current position.
        path_.addPath(LogicalToPainter().map(logical));
        figureOpen_ = false;
        return;
    }
    Draw(logical, paint);
}

void MetafileCanvas::Draw(const QPainterPath& logical, Paint paint) {
    Drawing([&] {
        const bool fill = paint != Paint::kStroke && !MetafileStyle::IsNullBrush(state_.brush);
        const bool stroke = paint != Paint::kFill && !MetafileStyle::IsNullPen(state_.pen);
        QPainterPath shape = logical;
        shape.setFillRule(state_.fillRule);
        if (fill) {
            // A hatched brush fills its gaps with the background colour when the background is opaque.
            if (MetafileStyle::IsHatched(state_.brush) && state_.opaqueBackground)
                painter_.fillPath(shape, state_.backgroundColour);
            // For a texture, the painter applies the logical mapping on top of the brush's own
            // transform. Multiplying by the inverse cancels it and leaves just device_.toPainter.
            QBrush brush = MetafileStyle::ToQBrush(state_.brush);
            // Pattern brushes are laid out in device pixels, whatever the mapping.
            if (brush.style() == Qt::TexturePattern)
                brush.setTransform(device_.toPainter * LogicalToPainter().inverted());
            painter_.fillPath(shape, brush);
        }
        // The stroke comes after the fill, which would otherwise cover the inner half of the
        // outline.
        if (stroke) painter_.strokePath(shape, Tamed(MetafileStyle::ToQPen(state_.pen), shape));
    });
}

// A pen far wider than the picture paints no more than one as wide as the picture, and dashes
// finer than a pixel, or more than anyone could count, look solid; drawing them as they are would
// take the painter minutes.
QPen MetafileCanvas::Tamed(QPen pen, const QPainterPath& logical) const {
    constexpr double kMostDashes = 20000;
    // The root of the determinant is the mean scale: 2 across and 8 down count as 4 pixels a unit.
    // Cosmetic pens are measured in pixels already.
    const double scale = pen.isCosmetic() ? 1 : std::sqrt(std::abs(LogicalToPainter().determinant()));
    // A 100 x 50 picture allows pens up to 316 pixels wide.
    const double widest = 2 * (device_.picture.width() + device_.picture.height()) + 16;
    // The comparisons here and below are written negated so that NaN also takes the simple way
    // out, in this case a solid hairline.
    if (!(scale > 0) || !std::isfinite(scale)) return QPen(pen.color(), 0);
    if (!pen.isCosmetic() && pen.widthF() * scale > widest) pen.setWidthF(widest / scale);
    if (pen.style() != Qt::CustomDashLine) return pen;
    double period = 0;
    for (const qreal length : pen.dashPattern()) period += length;
    // Dash lengths count in pen widths. A pattern of 3 and 1 with a pen 2 units wide at scale 1
    // repeats every 8 pixels.
    period *= std::max(pen.widthF(), 1.0) * scale;
    const double length = logical.length() * std::sqrt(std::abs(LogicalToPainter().determinant()));
    // With that period of 8, a path 200000 pixels long would need 25000 dashes, over the limit,
    // and is drawn solid.
    if (!(period >= 1) || !(length / period <= kMostDashes)) pen.setStyle(Qt::SolidLine);
    return pen;
}

void MetafileCanvas::AddOrStroke(const QPainterPath& logical) {
    if (!buildingPath_) return Draw(logical, Paint::kStroke);
    if (logical.elementCount() == 0) return;
    // Adds a move only when no figure is open; otherwise the path already stands where this one
    // begins. Either way Continue can skip the first point.
    ContinueFigure(logical.elementAt(0));
    Continue(path_, LogicalToPainter().map(logical));
    figureOpen_ = true;
}

void MetafileCanvas::ContinueFigure(QPointF logicalStart) {
    if (figureOpen_) return;
    path_.moveTo(LogicalToPainter().map(logicalStart));
    figureOpen_ = true;
}

// Whatever path was kept before is discarded. The current position survives, and the first line
// drawn starts from it.
void MetafileCanvas::BeginPath() {
    path_ = QPainterPath();
    buildingPath_ = true;
    figureOpen_ = false;
}

// Only the collecting stops; path_ is kept for the call that fills, strokes, widens or clips with
// it.
void MetafileCanvas::EndPath() { buildingPath_ = false; }

void MetafileCanvas::AbortPath() {
    path_ = QPainterPath();
    buildingPath_ = false;
}

void MetafileCanvas::CloseFigure() {
    if (!buildingPath_) return;
    path_.closeSubpath();
    // Closing does not move state_.position, so a following line opens a new figure from there,
    // not from the start of the closed one.
    figureOpen_ = false;
}

void MetafileCanvas::FillPath() {
    buildingPath_ = false;
    // Draw expects logical coordinates and applies the mapping itself, so the stored path is
    // mapped back first. StrokePath and StrokeAndFillPath do the same, which also makes the pen
    // width follow the mapping in force now.
    Draw(LogicalToPainter().inverted().map(path_), Paint::kFill);
    path_ = QPainterPath();
}

void MetafileCanvas::StrokePath() {
    buildingPath_ = false;
    Draw(LogicalToPainter().inverted().map(path_), Paint::kStroke);
    path_ = QPainterPath();
}

void MetafileCanvas::StrokeAndFillPath() {
    buildingPath_ = false;
    Draw(LogicalToPainter().inverted().map(path_), Paint::kBoth);
    path_ = QPainterPath();
}

void MetafileCanvas::WidenPath() {
    const QTransform mapping = LogicalToPainter();
    if (MetafileStyle::IsNullPen(state_.pen) || !mapping.isInvertible()) return;
    const QPen pen = MetafileStyle::ToQPen(state_.pen);
    QPainterPathStroker stroker(pen);
    // One painter pixel in logical units: at a mean scale of 4 it is 0.25. A cosmetic pen has no
    // logical width, so the stroker gets this one.
    const double pixel = 1 / std::sqrt(std::abs(mapping.determinant()));
    if (!std::isfinite(pixel)) return;
    if (pen.isCosmetic()) stroker.setWidth(pixel);
    // The outline is made in logical units, where the pen width is defined, and then mapped back,
    // since path_ stays in painter coordinates.
    path_ = mapping.map(stroker.createStroke(mapping.inverted().map(path_)));
}

void MetafileCanvas::SelectClipPath(int mode) {
    buildingPath_ = false;
    QPainterPath area = path_;
    // The fill rule decides which overlapping parts count as inside, so it must be set before the
    // areas are combined.
    area.setFillRule(state_.fillRule);
    CombineClip(area, mode);
    path_ = QPainterPath();
}

void MetafileCanvas::CombineClip(const QPainterPath& onPainter, int mode) {
    // Nothing outside the picture shows, so the picture's rectangle stands for "everywhere".
    const QPainterPath everywhere = RectanglePath(device_.picture);
    const QPainterPath present = state_.clip ? *state_.clip : everywhere;
    QPainterPath result;
    switch (mode) {
    case kAnd: result = present.intersected(onPainter); break;
    case kOr: result = present.united(onPainter); break;
    // What lies in exactly one of the two areas: each minus the other, joined.
    case kXor: result = present.subtracted(onPainter).united(onPainter.subtracted(present)); break;
    case kDiff: result = present.subtracted(onPainter); break;
    case kCopy: result = onPainter; break;
    default: return;
    }
    // An empty result is still a clip and differs from nullopt, which stands for no clip at all.
    state_.clip = result.intersected(everywhere);
}

void MetafileCanvas::IntersectClipRect(const QRectF& box) {
    // The box is mapped as a path, not as a rectangle, so a rotating world transform keeps its
    // true shape.
    CombineClip(LogicalToPainter().map(RectanglePath(box.normalized())), kAnd);
}

void MetafileCanvas::ExcludeClipRect(const QRectF& box) {
    CombineClip(LogicalToPainter().map(RectanglePath(box.normalized())), kDiff);
}

void MetafileCanvas::OffsetClip(QPointF logicalOffset) {
    if (!state_.clip) return;
    const QTransform mapping = LogicalToPainter();
    // Subtracting the mapped origin removes the mapping's translation. With scale 2 and a shift of
    // 10, an offset of 5 moves the clip by 20 - 10 = 10.
    state_.clip->translate(mapping.map(logicalOffset) - mapping.map(QPointF()));
    // Parts moved out of the picture are cut off for good; offsetting back does not bring them in
    // again.
    state_.clip = state_.clip->intersected(RectanglePath(device_.picture));
}

void MetafileCanvas::SelectClipRegion(const std::optional<QPainterPath>& area, int mode, bool regionInLogicalUnits) {
    // Without an area only kCopy has a meaning; the other modes leave the clip alone.
    if (!area) {
        if (mode == kCopy) state_.clip.reset();
        return;
    }
    CombineClip(regionInLogicalUnits ? LogicalToPainter().map(*area) : device_.toPainter.map(*area), mode);
}

void MetafileCanvas::FillRegion(const QPainterPath& area, bool regionInLogicalUnits,
                                const std::optional<Brush>& brush) {
    const Brush saved = state_.brush;
    if (brush) state_.brush = *brush;
    // Goes straight to Draw, so a region is painted even while a path is being built. An area in
    // device pixels is first turned into the logical units that Draw takes.
    Draw(regionInLogicalUnits ? area : (device_.toPainter * LogicalToPainter().inverted()).map(area), Paint::kFill);
    state_.brush = saved;
}

void MetafileCanvas::MoveTo(QPointF point) {
    state_.position = point;
    // No move is put into the path yet. ContinueFigure adds it when something is drawn, so several
    // moves in a row leave no empty figures.
    figureOpen_ = false;
}

void MetafileCanvas::LineTo(QPointF point) {
    if (buildingPath_) {
        ContinueFigure(state_.position);
        path_.lineTo(LogicalToPainter().map(point));
    } else {
        QPainterPath line(state_.position);
        line.lineTo(point);
        Draw(line, Paint::kStroke);
    }
    state_.position = point;
}

void MetafileCanvas::Rectangle(const QRectF& box) { Shape(RectanglePath(box.normalized()), Paint::kBoth); }

// GDI gives the width and height of the corner ellipse; Qt wants its radii.
void MetafileCanvas::RoundRectangle(const QRectF& box, QSizeF corner) {
    QPainterPath path;
    // A corner ellipse of 20 x 10 gives radii 10 and 5; negative sizes count by their absolute
    // value.
    path.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
    Shape(path, Paint::kBoth);
}

void MetafileCanvas::Ellipse(const QRectF& box) {
    QPainterPath path;
    path.addEllipse(box.normalized());
    Shape(path, Paint::kBoth);
}

void MetafileCanvas::Polygon(const QPolygonF& points) { PolyPolygon({points}); }

void MetafileCanvas::PolyPolygon(const std::vector<QPolygonF>& polygons) {
    // All polygons share one path, so the fill rule works across them, and under odd-even filling
    // one inside another makes a hole.
    QPainterPath path;
    for (const QPolygonF& polygon : polygons) {
        if (polygon.isEmpty()) continue;
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    Shape(path, Paint::kBoth);
}

void MetafileCanvas::Polyline(const QPolygonF& points) { PolyPolyline({points}); }

void MetafileCanvas::PolyPolyline(const std::vector<QPolygonF>& lines) {
    QPainterPath path;
    for (const QPolygonF& line : lines)
        if (!line.isEmpty()) path.addPolygon(line);
    Shape(path, Paint::kStroke);
}

void MetafileCanvas::PolylineTo(const QPolygonF& points) {
    if (points.isEmpty()) return;
    QPainterPath path(state_.position);
    for (const QPointF& point : points) path.lineTo(point);
    AddOrStroke(path);
    state_.position = points.back();
}

void MetafileCanvas::PolyBezier(const QPolygonF& points) {
    if (points.isEmpty()) return;
    QPainterPath path(points.front());
    // Seven points make two curves. Points left over after the last full group of three are
    // ignored.
    for (qsizetype i = 1; i + 2 < points.size(); i += 3) path.cubicTo(points[i], points[i + 1], points[i + 2]);
    Shape(path, Paint::kStroke);
}

void MetafileCanvas::PolyBezierTo(const QPolygonF& points) {
    QPainterPath path(state_.position);
    qsizetype i = 0;
    for (; i + 2 < points.size(); i += 3) path.cubicTo(points[i], points[i + 1], points[i + 2]);
    if (i == 0) return;
    AddOrStroke(path);
    // After the loop i - 1 is the end point of the last whole curve: with seven points i is 6 and
    // the position becomes points[5]. Fewer than three points change nothing.
    state_.position = points[i - 1];
}

void MetafileCanvas::PolyDraw(const QPolygonF& points, const std::vector<uint8_t>& types) {
    enum { kClose = 1, kLineTo = 2, kBezierTo = 4, kMoveTo = 6 };
    QPainterPath path(state_.position);
    const qsizetype count = std::min<qsizetype>(points.size(), qsizetype(types.size()));
    for (qsizetype i = 0; i < count; ++i) {
        // The close flag is the lowest bit: type 3 is a line (2) that also closes the figure.
        const int type = types[size_t(i)] & ~kClose;
        if (type == kMoveTo) {
            path.moveTo(points[i]);
        } else if (type == kLineTo) {
            path.lineTo(points[i]);
        } else if (type == kBezierTo && i + 2 < count) {
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
            // Moves on to the curve's end point, so that the position and the close flag below are
            // taken from the third point.
            i += 2;
        } else {
            break;  // a malformed sequence: Windows draws nothing past it
        }
        state_.position = points[i];
        if (types[size_t(i)] & kClose) path.closeSubpath();
    }
    AddOrStroke(path);
}

void MetafileCanvas::Arc(const QRectF& box, QPointF start, QPointF end) {
    Shape(MetafileArcs::Arc(box, start, end, CounterClockwiseOnPainter(), MetafileArcs::Closing::kOpen),
          Paint::kStroke);
}

void MetafileCanvas::ArcTo(const QRectF& box, QPointF start, QPointF end) {
    // The arc is preceded by a line from the current position to its first point, unlike Arc,
    // which neither uses nor moves the position.
    const QPainterPath path = From(
        state_.position, MetafileArcs::Arc(box, start, end, CounterClockwiseOnPainter(), MetafileArcs::Closing::kOpen));
    AddOrStroke(path);
    state_.position = path.currentPosition();
}

void MetafileCanvas::Chord(const QRectF& box, QPointF start, QPointF end) {
    Shape(MetafileArcs::Arc(box, start, end, CounterClockwiseOnPainter(), MetafileArcs::Closing::kChord), Paint::kBoth);
}

void MetafileCanvas::Pie(const QRectF& box, QPointF start, QPointF end) {
    Shape(MetafileArcs::Arc(box, start, end, CounterClockwiseOnPainter(), MetafileArcs::Closing::kPie), Paint::kBoth);
}

void MetafileCanvas::AngleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees) {
    // NaN would pass through the clamp in MetafileArcs::AngleArc and spoil both the path and the
    // position.
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees)) return;
    const QPainterPath path = From(state_.position, MetafileArcs::AngleArc(centre, radius, startDegrees, sweepDegrees));
    AddOrStroke(path);
    state_.position = path.currentPosition();
}
