#include "platform/pictures/MetafileCanvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

enum MapMode { kText = 1, kLoMetric, kHiMetric, kLoEnglish, kHiEnglish, kTwips, kIsotropic, kAnisotropic };
enum TextAlign { kAlignRight = 2, kAlignCenter = 6, kAlignBottom = 8, kAlignBaseline = 24 };

// Millimetres per logical unit of the metric and English mapping modes, whose y axis points up.
double MillimetresPerUnit(int mapMode) {
    switch (mapMode) {
    case kLoMetric: return 0.1;
    case kHiMetric: return 0.01;
    case kLoEnglish: return 0.254;
    case kHiEnglish: return 0.0254;
    case kTwips: return 25.4 / 1440;
    default: return 0;
    }
}

// Fonts are laid out at this size and scaled by the painter, so text keeps its proportions at any
// mapping and a huge logical height never makes the font engine render huge glyphs while recording.
constexpr double kLayoutPixels = 100;
// Windows' system font when a metafile asks for the default height.
constexpr double kDefaultFontDevicePixels = 16;

QPen ToQPen(const MetafileCanvas::Pen& pen) {
    const int style = pen.style & 0x0F;
    if (style == 5) return Qt::NoPen;  // PS_NULL
    // GDI draws dashes only with thin pens; wider pens are solid with round ends and joins.
    if (pen.width <= 1) {
        static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
        QPen thin(pen.colour, 0, style < 5 ? kStyles[style] : Qt::SolidLine);
        thin.setCosmetic(true);
        return thin;
    }
    return QPen(pen.colour, pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QBrush ToQBrush(const MetafileCanvas::Brush& brush) {
    static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    if (brush.style == 1) return Qt::NoBrush;  // BS_NULL
    if (brush.style == 2 && brush.hatch >= 0 && brush.hatch < 6) return QBrush(brush.colour, kHatches[brush.hatch]);
    return QBrush(brush.colour);
}

QFont ToQFont(const MetafileCanvas::Font& font) {
    QFont result;
    if (!font.face.isEmpty()) result.setFamily(font.face);
    result.setPixelSize(int(kLayoutPixels));
    // Windows weights run from 100 to 900 as Qt's do; 0 leaves the choice to the font mapper.
    result.setWeight(font.weight <= 0 ? QFont::Normal : QFont::Weight(std::min(font.weight, 1000)));
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeOut);
    return result;
}

MetafileCanvas::Object StockObject(uint32_t stock) {
    using Brush = MetafileCanvas::Brush;
    using Pen = MetafileCanvas::Pen;
    switch (stock) {
    case 0: return Brush{0, Qt::white};
    case 1: return Brush{0, QColor(192, 192, 192)};
    case 2: return Brush{0, QColor(128, 128, 128)};
    case 3: return Brush{0, QColor(64, 64, 64)};
    case 4: return Brush{0, Qt::black};
    case 5: return Brush{1, Qt::black};
    case 6: return Pen{0, 0, Qt::white};
    case 7: return Pen{0, 0, Qt::black};
    case 8: return Pen{5, 0, Qt::black};
    default: return stock >= 10 && stock <= 17 ? MetafileCanvas::Object(MetafileCanvas::Font{}) : MetafileCanvas::Object();
    }
}

}  // namespace

MetafileCanvas::MetafileCanvas(QPainter& painter, const Device& device)
    : painter_(painter), device_(device), objects_(size_t(std::max(device.objectSlots, 0))) {
    for (uint32_t slot = 0; slot < objects_.size(); ++slot) freeSlots_.push(slot);
}

void MetafileCanvas::SetMapMode(int mode) {
    if (mode >= kText && mode <= kAnisotropic) state_.mapMode = mode;
}

void MetafileCanvas::SetWindowOrigin(QPointF origin) { state_.windowOrigin = origin; }

// GDI refuses an extent with a zero side, so the mapping never divides by zero.
void MetafileCanvas::SetWindowExtent(QSizeF extent) {
    if (extent.width() != 0 && extent.height() != 0) state_.windowExtent = extent;
}

void MetafileCanvas::SetViewportOrigin(QPointF origin) { state_.viewportOrigin = origin; }

void MetafileCanvas::SetViewportExtent(QSizeF extent) {
    if (extent.width() != 0 && extent.height() != 0) state_.viewportExtent = extent;
}

// A transform with infinite or undefined parts would make every later shape meaningless.
void MetafileCanvas::SetWorldTransform(const QTransform& transform) {
    const double parts[] = {transform.m11(), transform.m12(), transform.m21(), transform.m22(), transform.dx(), transform.dy()};
    if (std::all_of(std::begin(parts), std::end(parts), [](double part) { return std::isfinite(part); })) state_.world = transform;
}

void MetafileCanvas::ModifyWorldTransform(const QTransform& transform, int mode) {
    if (mode == 1) state_.world.reset();
    if (mode == 2) SetWorldTransform(transform * state_.world);
    if (mode == 3) SetWorldTransform(state_.world * transform);
}

void MetafileCanvas::CreateObject(const Object& object) {
    if (freeSlots_.empty()) return;
    objects_[freeSlots_.top()] = object;
    freeSlots_.pop();
}

void MetafileCanvas::CreateObjectAt(uint32_t slot, const Object& object) {
    if (slot < objects_.size()) objects_[slot] = object;
}

void MetafileCanvas::SelectObject(uint32_t slot) {
    if (slot >= objects_.size() || !objects_[slot]) return;
    if (const auto* pen = std::get_if<Pen>(&*objects_[slot])) state_.pen = *pen;
    if (const auto* brush = std::get_if<Brush>(&*objects_[slot])) state_.brush = *brush;
    if (const auto* font = std::get_if<Font>(&*objects_[slot])) state_.font = *font;
}

void MetafileCanvas::SelectStockObject(uint32_t stock) {
    const Object object = StockObject(stock);
    if (const auto* pen = std::get_if<Pen>(&object)) state_.pen = *pen;
    if (const auto* brush = std::get_if<Brush>(&object)) state_.brush = *brush;
    if (const auto* font = std::get_if<Font>(&object)) state_.font = *font;
}

void MetafileCanvas::DeleteObject(uint32_t slot) {
    if (slot >= objects_.size() || !objects_[slot]) return;
    objects_[slot].reset();
    freeSlots_.push(slot);
}

void MetafileCanvas::SaveState() { saved_.push_back(state_); }

void MetafileCanvas::RestoreState(int relative) {
    const qint64 index = relative < 0 ? qint64(saved_.size()) + relative : qint64(relative) - 1;
    if (index < 0 || index >= qint64(saved_.size())) return;
    state_ = saved_[size_t(index)];
    saved_.resize(size_t(index));
}

QTransform MetafileCanvas::LogicalToPainter() const {
    double scaleX = 1;
    double scaleY = 1;
    if (state_.mapMode == kIsotropic || state_.mapMode == kAnisotropic) {
        scaleX = state_.viewportExtent.width() / state_.windowExtent.width();
        scaleY = state_.viewportExtent.height() / state_.windowExtent.height();
    } else if (const double millimetres = MillimetresPerUnit(state_.mapMode); millimetres > 0) {
        scaleX = device_.pixelsPerMillimetre.width() * millimetres;
        scaleY = -device_.pixelsPerMillimetre.height() * millimetres;
    }
    const QTransform toDevice(scaleX, 0, 0, scaleY, state_.viewportOrigin.x() - state_.windowOrigin.x() * scaleX,
                              state_.viewportOrigin.y() - state_.windowOrigin.y() * scaleY);
    return state_.world * toDevice * device_.toPainter;
}

void MetafileCanvas::PrepareShape() {
    painter_.setTransform(LogicalToPainter());
    painter_.setPen(ToQPen(state_.pen));
    painter_.setBrush(ToQBrush(state_.brush));
}

void MetafileCanvas::PrepareOutline() {
    PrepareShape();
    painter_.setBrush(Qt::NoBrush);
}

void MetafileCanvas::LineTo(QPointF point) {
    PrepareOutline();
    painter_.drawLine(state_.position, point);
    state_.position = point;
}

void MetafileCanvas::Rectangle(const QRectF& box) {
    PrepareShape();
    painter_.drawRect(box.normalized());
}

// GDI gives the width and height of the corner ellipse; Qt wants its radii.
void MetafileCanvas::RoundRectangle(const QRectF& box, QSizeF corner) {
    PrepareShape();
    painter_.drawRoundedRect(box.normalized(), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
}

void MetafileCanvas::Ellipse(const QRectF& box) {
    PrepareShape();
    painter_.drawEllipse(box.normalized());
}

void MetafileCanvas::Polygon(const QPolygonF& points) {
    PrepareShape();
    painter_.drawPolygon(points, state_.fillRule);
}

void MetafileCanvas::Polyline(const QPolygonF& points) {
    PrepareOutline();
    painter_.drawPolyline(points);
}

void MetafileCanvas::PolyPolygon(const std::vector<QPolygonF>& polygons) {
    QPainterPath path;
    path.setFillRule(state_.fillRule);
    for (const QPolygonF& polygon : polygons) {
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    PrepareShape();
    painter_.drawPath(path);
}

void MetafileCanvas::Text(QPointF reference, const QString& text) {
    const QTransform mapping = LogicalToPainter();
    // The height is measured along the mapped y axis, whatever the mapping turns or stretches.
    const double pixels = state_.font.height != 0 ? std::abs(state_.font.height) * std::hypot(mapping.m21(), mapping.m22())
                                                   : kDefaultFontDevicePixels * std::abs(device_.toPainter.m22());
    if (!(pixels > 0) || !std::isfinite(pixels) || text.isEmpty()) return;
    const QFont font = ToQFont(state_.font);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const int horizontal = state_.textAlign & kAlignCenter;
    const int vertical = state_.textAlign & kAlignBaseline;
    const double x = horizontal == kAlignCenter ? -width / 2 : horizontal == kAlignRight ? -width : 0;
    const double y = vertical == kAlignBaseline ? 0 : vertical == kAlignBottom ? -metrics.descent() : metrics.ascent();
    painter_.resetTransform();
    painter_.translate(mapping.map(reference));
    painter_.scale(pixels / kLayoutPixels, pixels / kLayoutPixels);
    if (state_.opaqueBackground) painter_.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), state_.backgroundColour);
    painter_.setFont(font);
    painter_.setPen(state_.textColour);
    painter_.drawText(QPointF(x, y), text);
}
