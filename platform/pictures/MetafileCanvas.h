#pragma once

#include "platform/pictures/MetafileMapping.h"
#include "platform/pictures/MetafileObjectTable.h"
#include "platform/pictures/MetafileObjects.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

// The drawing state of a Windows device context as metafile records change it (mapping, selected
// pen, brush and font, text and background settings, current position, the path being built, the
// clipping region), drawing onto a QPainter, with its object table beside it. Both metafile players speak to it in
// logical coordinates unless a method says otherwise; it knows nothing of record layouts.
class MetafileCanvas {
public:
    using Pen = MetafilePen;
    using Brush = MetafileBrush;
    using Font = MetafileFont;
    using Region = MetafileRegion;
    using Unused = MetafileUnused;
    using Object = MetafileObject;

    // Where device pixels land on the painter, how many device pixels make a millimetre (for the
    // metric mapping modes), and the picture's own rectangle on the painter.
    struct Device {
        QTransform toPainter;
        QSizeF pixelsPerMillimetre{96 / 25.4, 96 / 25.4};
        int objectSlots = 0;
        QRectF picture;
    };

    // How a new clipping area combines with the present one (RGN_AND .. RGN_COPY).
    enum ClipMode { kAnd = 1, kOr, kXor, kDiff, kCopy };

    // ExtTextOut's extras: its options (ETO_OPAQUE, ETO_CLIPPED), their rectangle, and the advance
    // of each character in logical units (empty: the font's own advances).
    struct TextLayout {
        uint32_t options = 0;
        std::optional<QRectF> rectangle;
        std::vector<double> advances;
    };

    MetafileCanvas(QPainter& painter, const Device& device);

    // The mapping from logical units to device pixels; saved and restored with the rest of the state.
    MetafileMapping& Mapping() { return state_.mapping; }
    // The objects that records create; selecting one puts it in the state, a region as the clip, as
    // SelectClipRgn does.
    MetafileObjectTable& Objects() { return objects_; }
    void SelectObject(uint32_t slot);
    void SelectStockObject(uint32_t stock);

    void SetTextColour(QColor colour) { state_.textColour = colour; }
    QColor TextColour() const { return state_.textColour; }
    void SetBackgroundColour(QColor colour) { state_.backgroundColour = colour; }
    QColor BackgroundColour() const { return state_.backgroundColour; }
    void SetOpaqueBackground(bool opaque) { state_.opaqueBackground = opaque; }
    void SetTextAlign(int align) { state_.textAlign = align; }
    void SetWindingFill(bool winding) { state_.fillRule = winding ? Qt::WindingFill : Qt::OddEvenFill; }
    // R2_BLACK .. R2_WHITE; anything else leaves the mode alone.
    void SetRop2(int mode);
    // AD_COUNTERCLOCKWISE (the default) or AD_CLOCKWISE, for Arc, ArcTo, Chord and Pie.
    void SetArcClockwise(bool clockwise) { state_.arcClockwise = clockwise; }
    // SetStretchBltMode: HALFTONE (4) smooths stretched bitmaps; the other modes pick pixels.
    void SetStretchMode(int mode) { state_.smoothStretch = mode == 4; }
    int FontCharset() const { return state_.font.charset; }

    void SaveState();
    // relative < 0 goes back that many saved states; relative > 0 names a saved state by number.
    void RestoreState(int relative);

    // Paths: between BeginPath and EndPath the drawing records build the path instead of drawing.
    void BeginPath();
    void EndPath();
    void AbortPath();
    void CloseFigure();
    void FillPath();
    void StrokePath();
    void StrokeAndFillPath();
    // The path becomes the outline its stroke with the present pen would paint.
    void WidenPath();
    void SelectClipPath(int mode);

    // Clipping. Rectangles are logical; regions are in device pixels (enhanced metafiles) or
    // logical units (Windows metafiles, regionInLogicalUnits).
    void IntersectClipRect(const QRectF& box);
    void ExcludeClipRect(const QRectF& box);
    void OffsetClip(QPointF logicalOffset);
    // nullopt with kCopy removes the clipping.
    void SelectClipRegion(const std::optional<QPainterPath>& area, int mode, bool regionInLogicalUnits);
    // Fills a region with a brush (nullopt: the selected one).
    void FillRegion(const QPainterPath& area, bool regionInLogicalUnits, const std::optional<Brush>& brush);

    void MoveTo(QPointF point);
    QPointF Position() const { return state_.position; }
    void LineTo(QPointF point);
    void Rectangle(const QRectF& box);
    void RoundRectangle(const QRectF& box, QSizeF corner);
    void Ellipse(const QRectF& box);
    void Polygon(const QPolygonF& points);
    void PolyPolygon(const std::vector<QPolygonF>& polygons);
    void Polyline(const QPolygonF& points);
    void PolylineTo(const QPolygonF& points);
    void PolyPolyline(const std::vector<QPolygonF>& lines);
    // Cubic Béziers: a start point and three points a segment; the "to" form starts at the position.
    void PolyBezier(const QPolygonF& points);
    void PolyBezierTo(const QPolygonF& points);
    // PolyDraw: PT_MOVETO 6, PT_LINETO 2, PT_BEZIERTO 4, each possibly with PT_CLOSEFIGURE 1.
    void PolyDraw(const QPolygonF& points, const std::vector<uint8_t>& types);
    void Arc(const QRectF& box, QPointF start, QPointF end);
    void ArcTo(const QRectF& box, QPointF start, QPointF end);
    void Chord(const QRectF& box, QPointF start, QPointF end);
    void Pie(const QRectF& box, QPointF start, QPointF end);
    void AngleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees);
    void SetPixel(QPointF point, QColor colour);

    void Text(QPointF reference, const QString& text);
    void Text(QPointF reference, const QString& text, const TextLayout& layout);

    // A bitmap stretched over a logical rectangle (negative sides mirror it) from the part source of
    // it, combined as the ternary raster operation rop says; a null image fills the rectangle as a
    // raster operation without source does (pattern, black, white, inverted). opacity scales alpha.
    void Blit(const QRectF& target, const QImage& image, const QRectF& source, uint32_t rop, double opacity = 1);
    // SetDIBitsToDevice: one bitmap pixel to one device pixel, from a logical point.
    QRectF DeviceSizedRect(QPointF topLeft, QSizeF devicePixels) const;

    // Gradient fills: a rectangle from one colour to another across or down, and a triangle whose
    // corners carry colours.
    void GradientRectangle(const QRectF& box, QColor from, QColor to, bool vertical);
    void GradientTriangle(const QPolygonF& corners, const QColor (&colours)[3]);

private:
    struct State {
        MetafileMapping mapping;
        Pen pen;
        Brush brush;
        Font font;
        QColor textColour = Qt::black;
        QColor backgroundColour = Qt::white;
        bool opaqueBackground = true;
        int textAlign = 0;
        int rop2 = 13;  // R2_COPYPEN
        bool arcClockwise = false;
        bool smoothStretch = false;
        Qt::FillRule fillRule = Qt::OddEvenFill;
        QPointF position;
        std::optional<QPainterPath> clip;  // on the painter; nullopt: nothing clipped
    };
    enum class Paint { kFill, kStroke, kBoth };

    QTransform LogicalToDevice() const;
    QTransform LogicalToPainter() const;
    bool CounterClockwiseOnPainter() const;
    void SelectInState(const Object& object);
    // Draws a logical shape with the state's pen, brush, clip and ROP2, or adds it to the open path.
    void Shape(const QPainterPath& logical, Paint paint);
    void Draw(const QPainterPath& logical, Paint paint);
    QPen Tamed(QPen pen, const QPainterPath& logical) const;
    void CombineClip(const QPainterPath& onPainter, int mode);
    // Runs draw with the clip and ROP2 of the state on a saved painter; false: nothing to draw.
    bool Drawing(const std::function<void()>& draw, bool usesRop2 = true);
    void ContinueFigure(QPointF logicalStart);
    // Strokes a path that goes on from the position, or adds it to the open figure of the path being built.
    void AddOrStroke(const QPainterPath& logical);

    QPainter& painter_;
    Device device_;
    State state_;
    std::vector<State> saved_;
    MetafileObjectTable objects_;
    // The path being built (between BeginPath and EndPath) or kept (after EndPath), on the painter.
    QPainterPath path_;
    bool buildingPath_ = false;
    bool figureOpen_ = false;
};
