// MetafileCanvas: what is painted pixel by pixel rather than by outline: blits of bitmaps (or of
// patterns alone), single pixels and gradient fills.
#include "platform/pictures/MetafileCanvas.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A triangle of a gradient fill is painted as pieces of one colour each, about this many pixels wide.
constexpr double kGradientPiecePixels = 6;
// A triangle cut into n steps gives n * n pieces, so this limits one triangle to 576 polygons.
constexpr int kMostGradientSteps = 24;

// The ternary raster operations of the blits, by their middle byte, for a source bitmap.
QPainter::CompositionMode SourceRopMode(uint8_t rop) {
    switch (rop) {
    case 0xEE: return QPainter::RasterOp_SourceOrDestination;
    case 0x88: return QPainter::RasterOp_SourceAndDestination;
    case 0x66: return QPainter::RasterOp_SourceXorDestination;
    case 0x44: return QPainter::RasterOp_SourceAndNotDestination;
    case 0x33: return QPainter::RasterOp_NotSource;
    case 0x11: return QPainter::RasterOp_NotSourceAndNotDestination;
    case 0xBB: return QPainter::RasterOp_NotSourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;  // SRCCOPY, MERGECOPY and the rest
    }
}

// Bit 1 of a bit's position in the code stands for the source, so shifting by 2 lines up the
// results with the source set against those with it clear, and 0x33 keeps one of each pair. A
// difference means the source matters: 0xCC gives 0x33, while 0xF0 gives 0.
bool UsesSource(uint8_t rop) { return ((rop >> 2) ^ rop) & 0x33; }

}  // namespace

void MetafileCanvas::SetPixel(QPointF point, QColor colour) {
    const QPointF device = LogicalToDevice().map(point);
    // Flooring picks the device pixel that contains the point: (10.7, 3.2) fills the square from
    // (10, 3) to (11, 4). The painter is then set to device coordinates, so the square stays one
    // pixel whatever the mapping.
    const QRectF pixel(std::floor(device.x()), std::floor(device.y()), 1, 1);
    Drawing([&] {
        painter_.setTransform(device_.toPainter);
        painter_.fillRect(pixel, colour);
    });
}

QRectF MetafileCanvas::DeviceSizedRect(QPointF topLeft, QSizeF devicePixels) const {
    const QTransform toDevice = LogicalToDevice();
    const double scaleX = toDevice.m11() != 0 ? toDevice.m11() : 1, scaleY = toDevice.m22() != 0 ? toDevice.m22() : 1;
    // A negative scale gives a negative side, which keeps the direction: 10 pixels at a scale of
    // -0.5 make a height of -20. Blit reads such a target as mirrored.
    return QRectF(topLeft, QSizeF(devicePixels.width() / scaleX, devicePixels.height() / scaleY));
}

void MetafileCanvas::Blit(const QRectF& target, const QImage& image, const QRectF& source, uint32_t rop,
                          double opacity) {
    // The operation code sits in bits 16 to 23, so 0x00CC0020 gives 0xCC.
    const uint8_t code = uint8_t(rop >> 16);
    // A null image comes here as well; if its code needs a source, the switch finds no case for it
    // and paints nothing.
    if (image.isNull() || !UsesSource(code)) {
        Drawing(
            [&] {
                const QRectF box = target.normalized();
                switch (code) {
                case 0x00: painter_.fillRect(box, Qt::black); break;
                case 0xFF: painter_.fillRect(box, Qt::white); break;
                case 0x55:
                    // This mode inverts what is already there and ignores the fill colour, so
                    // white only marks the area.
                    painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
                    painter_.fillRect(box, Qt::white);
                    break;
                case 0x5A: painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination); [[fallthrough]];
                case 0xF0:
                    if (!MetafileStyle::IsNullBrush(state_.brush))
                        painter_.fillRect(box, MetafileStyle::ToQBrush(state_.brush));
                    break;
                default: break;
                }
            },
            false);
        return;
    }
    // Alignment rounds the source outwards to whole pixels, and the intersection keeps the copy
    // inside the image.
    const QRect part = source.toAlignedRect().intersected(image.rect());
    if (part.isEmpty()) return;
    const QTransform mapping = LogicalToPainter();
    const bool axisAligned = mapping.m12() == 0 && mapping.m21() == 0;
    // Mirrored where the target runs right to left or bottom to top on the device, as Windows draws it.
    const QPointF from = axisAligned ? mapping.map(target.topLeft()) : target.topLeft();
    const QPointF to = axisAligned ? mapping.map(target.bottomRight()) : target.bottomRight();
    const QImage shown = image.copy(part).mirrored(to.x() < from.x(), to.y() < from.y());
    Drawing(
        [&] {
            // The corners are already in painter coordinates here, and leaving the transform on
            // would map them twice. Under a rotation or shear they stay logical and the painter's
            // transform places the image.
            if (axisAligned) painter_.resetTransform();
            painter_.setCompositionMode(SourceRopMode(code));
            painter_.setOpacity(std::clamp(opacity, 0.0, 1.0));
            painter_.setRenderHint(QPainter::SmoothPixmapTransform, state_.smoothStretch);
            // The mirroring is already in the image, so the rectangle itself must be upright.
            painter_.drawImage(QRectF(from, to).normalized(), shown);
        },
        false);
}

void MetafileCanvas::GradientRectangle(const QRectF& box, QColor from, QColor to, bool vertical) {
    const QRectF area = box.normalized();
    if (area.isEmpty()) return;
    QLinearGradient gradient(area.topLeft(), vertical ? area.bottomLeft() : area.topRight());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    Drawing([&] { painter_.fillRect(area, gradient); }, false);
}

void MetafileCanvas::GradientTriangle(const QPolygonF& corners, const QColor (&colours)[3]) {
    if (corners.size() != 3) return;
    const QPolygonF onPainter = LogicalToPainter().map(corners);
    const QRectF bounds = onPainter.boundingRect();
    // Converting a NaN to int would be undefined, so bounds that are not finite stop here.
    if (!std::isfinite(bounds.width()) || !std::isfinite(bounds.height())) return;
    // A triangle 90 pixels across gets 15 steps, one under 6 pixels gets 1, and from 144 pixels on
    // the count stays at 24 while the pieces grow.
    const int steps = int(
        std::clamp(std::max(bounds.width(), bounds.height()) / kGradientPiecePixels, 1.0, double(kMostGradientSteps)));
    // Grid coordinates count steps from corner 0, a towards corner 1 and b towards corner 2, so
    // (steps, 0) is corner 1.
    const auto at = [&](double a, double b) {
        return corners[0] + (corners[1] - corners[0]) * (a / steps) + (corners[2] - corners[0]) * (b / steps);
    };
    const auto colourAt = [&](double a, double b) {
        // The weights add up to 1, so each corner has its own colour and the points between get a
        // linear blend.
        const double w1 = a / steps, w2 = b / steps, w0 = 1 - w1 - w2;
        const auto mix = [&](int (QColor::*channel)() const) {
            const double value =
                w0 * (colours[0].*channel)() + w1 * (colours[1].*channel)() + w2 * (colours[2].*channel)();
            return std::clamp(int(std::lround(value)), 0, 255);
        };
        return QColor(mix(&QColor::red), mix(&QColor::green), mix(&QColor::blue));
    };
    Drawing(
        [&] {
            painter_.setPen(Qt::NoPen);
            // Smoothed edges would let the background show through as thin seams between
            // neighbouring pieces.
            painter_.setRenderHint(QPainter::Antialiasing, false);
            for (int a = 0; a < steps; ++a) {
                for (int b = 0; a + b < steps; ++b) {
                    // The thirds are the centre of the piece, whose colour stands for all of it.
                    painter_.setBrush(colourAt(a + 1 / 3.0, b + 1 / 3.0));
                    painter_.drawPolygon(QPolygonF({at(a, b), at(a + 1, b), at(a, b + 1)}));
                    // The second half of a grid cell lies inside the triangle except in the last
                    // cell of each row, which the slanting side cuts in two.
                    if (a + b + 1 < steps) {
                        painter_.setBrush(colourAt(a + 2 / 3.0, b + 2 / 3.0));
                        painter_.drawPolygon(QPolygonF({at(a + 1, b), at(a + 1, b + 1), at(a, b + 1)}));
                    }
                }
            }
        },
        false);
}
