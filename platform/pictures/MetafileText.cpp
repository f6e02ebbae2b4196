// MetafileCanvas: text as ExtTextOut draws it, in the selected font, colours and alignment.
#include "platform/pictures/MetafileCanvas.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

enum TextAlign { kUpdatePosition = 1, kAlignRight = 2, kAlignCenter = 6, kAlignBottom = 8, kAlignBaseline = 24 };
enum TextOptions { kOpaque = 2, kClipped = 4 };

// Fonts are laid out at this size and scaled by the painter, so text keeps its proportions at any
// mapping and a huge logical height never makes the font engine render huge glyphs while recording.
constexpr double kLayoutPixels = 100;
// Windows' system font when a metafile asks for the default height.
constexpr double kDefaultFontDevicePixels = 16;
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

}  // namespace

void MetafileCanvas::Text(QPointF reference, const QString& text) { Text(reference, text, TextLayout()); }

void MetafileCanvas::Text(QPointF reference, const QString& text, const TextLayout& layout) {
    const QTransform mapping = LogicalToPainter();
    if (!MetafileMapping::IsFinite(mapping) || mapping.determinant() == 0) return;
    if ((layout.options & kOpaque) && layout.rectangle) {
        Drawing([&] { painter_.fillRect(layout.rectangle->normalized(), state_.backgroundColour); }, false);
    }
    const bool updatePosition = state_.textAlign & kUpdatePosition;
    const QPointF origin = updatePosition ? state_.position : reference;
    // The height is measured along the mapped y axis, whatever the mapping turns or stretches.
    const double yUnit = std::hypot(mapping.m21(), mapping.m22());
    const double xUnit = std::hypot(mapping.m11(), mapping.m12());
    const double pixels = state_.font.height != 0 ? std::abs(state_.font.height) * yUnit
                                                  : kDefaultFontDevicePixels * std::abs(device_.toPainter.m22());
    if (!(pixels > 0) || !std::isfinite(pixels) || text.isEmpty()) return;
    const QFont font = MetafileStyle::ToQFont(state_.font, kLayoutPixels);
    const QFontMetricsF metrics(font);
    // A positive height is the whole character cell, a negative one the em alone.
    const double scale = pixels / (state_.font.height > 0 ? std::max(metrics.height(), 1.0) : kLayoutPixels);
    std::vector<double> offsets;  // of each character from the origin, in layout units
    double width = 0;
    if (!layout.advances.empty()) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            offsets.push_back(width);
            width += i < qsizetype(layout.advances.size()) ? layout.advances[size_t(i)] * xUnit / scale
                                                           : metrics.horizontalAdvance(text[i]);
        }
    } else {
        width = metrics.horizontalAdvance(text);
    }
    if (!std::isfinite(width)) return;
    const int horizontal = state_.textAlign & kAlignCenter;
    const int vertical = state_.textAlign & kAlignBaseline;
    const double x = horizontal == kAlignCenter ? -width / 2 : horizontal == kAlignRight ? -width : 0;
    const double y = vertical == kAlignBaseline ? 0 : vertical == kAlignBottom ? -metrics.descent() : metrics.ascent();
    // Text stays upright on the device unless the world transform or the font's escapement turns it.
    const bool axisAligned = mapping.m12() == 0 && mapping.m21() == 0;
    const double turn = (axisAligned ? 0 : std::atan2(mapping.m12(), mapping.m11()) * kDegreesPerRadian) -
                        state_.font.escapement / 10.0;
    QTransform placement;
    placement.translate(mapping.map(origin).x(), mapping.map(origin).y());
    placement.rotate(turn);
    placement.scale(scale, scale);
    if (updatePosition && horizontal != kAlignCenter) {
        const double advance = width * scale / xUnit;
        state_.position = origin + QPointF(horizontal == kAlignRight ? -advance : advance, 0);
    }
    if (buildingPath_) {
        QPainterPath outline;
        for (size_t i = 0; i < offsets.size(); ++i)
            outline.addText(QPointF(x + offsets[i], y), font, QString(text[qsizetype(i)]));
        if (offsets.empty()) outline.addText(QPointF(x, y), font, text);
        path_.addPath(placement.map(outline));
        return;
    }
    Drawing([&] {
        if (layout.options & kClipped && layout.rectangle)
            painter_.setClipRect(layout.rectangle->normalized(), Qt::IntersectClip);
        painter_.setTransform(placement);
        if (state_.opaqueBackground)
            painter_.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), state_.backgroundColour);
        painter_.setFont(font);
        painter_.setPen(state_.textColour);
        if (offsets.empty()) painter_.drawText(QPointF(x, y), text);
        for (size_t i = 0; i < offsets.size(); ++i)
            painter_.drawText(QPointF(x + offsets[i], y), QString(text[qsizetype(i)]));
    });
}
