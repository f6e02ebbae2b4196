/*
 * Gathers the mapping state that records set piece by piece and turns it into one QTransform. The
 * setters for mode, extents and world transform keep the previous value when they refuse an input,
 * so ToDevice can divide by the window extent without testing it for zero. ToDevice takes its
 * scales from the mapping mode and puts both origins into the translation.
 */
#include "platform/pictures/MetafileMapping.h"

#include <algorithm>
#include <cmath>

namespace {

enum MapMode { kText = 1, kLoMetric, kHiMetric, kLoEnglish, kHiEnglish, kTwips, kIsotropic, kAnisotropic };

}  // namespace

bool MetafileMapping::IsFinite(const QTransform& t) {
    const double parts[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    return std::all_of(std::begin(parts), std::end(parts), [](double part) { return std::isfinite(part); });
}

double MetafileMapping::MillimetresPerUnit(int mapMode) {
    switch (mapMode) {
    case kLoMetric: return 0.1;
    case kHiMetric: return 0.01;
    case kLoEnglish: return 0.254;
    case kHiEnglish: return 0.0254;
    case kTwips: return 25.4 / 1440;
    default: return 0;
    }
}

void MetafileMapping::SetMapMode(int mode) {
    if (mode >= kText && mode <= kAnisotropic) mapMode_ = mode;
}

void MetafileMapping::SetWindowExtent(QSizeF extent) {
    if (extent.width() != 0 && extent.height() != 0) windowExtent_ = extent;
}

void MetafileMapping::SetViewportExtent(QSizeF extent) {
    if (extent.width() != 0 && extent.height() != 0) viewportExtent_ = extent;
}

void MetafileMapping::ScaleWindowExtent(double xNumerator, double xDenominator, double yNumerator,
                                        double yDenominator) {
    if (xDenominator == 0 || yDenominator == 0) return;
    // Goes through the setter, so a numerator of 0, which would give a side of zero, leaves both
    // sides of the extent as they were.
    SetWindowExtent(
        QSizeF(windowExtent_.width() * xNumerator / xDenominator, windowExtent_.height() * yNumerator / yDenominator));
}

void MetafileMapping::ScaleViewportExtent(double xNumerator, double xDenominator, double yNumerator,
                                          double yDenominator) {
    if (xDenominator == 0 || yDenominator == 0) return;
    SetViewportExtent(QSizeF(viewportExtent_.width() * xNumerator / xDenominator,
                             viewportExtent_.height() * yNumerator / yDenominator));
}

void MetafileMapping::SetWorldTransform(const QTransform& transform) {
    if (IsFinite(transform)) world_ = transform;
}

void MetafileMapping::ModifyWorldTransform(const QTransform& transform, int mode) {
    if (mode == 1) world_.reset();
    // Qt's product applies its left operand first, so mode 2 runs the new transform before the
    // current world and mode 3 after it. A product that is not finite leaves the world unchanged.
    if (mode == 2) SetWorldTransform(transform * world_);
    if (mode == 3) SetWorldTransform(world_ * transform);
    if (mode == 4) SetWorldTransform(transform);
}

QTransform MetafileMapping::ToDevice(QSizeF pixelsPerMillimetre) const {
    double scaleX = 1;
    double scaleY = 1;
    if (mapMode_ == kIsotropic || mapMode_ == kAnisotropic) {
        scaleX = viewportExtent_.width() / windowExtent_.width();
        scaleY = viewportExtent_.height() / windowExtent_.height();
        if (mapMode_ == kIsotropic) {
            // Isotropic: both axes take the smaller scale, each keeping its own direction.
            const double scale = std::min(std::abs(scaleX), std::abs(scaleY));
            // A viewport of 200 by -100 over a window of 100 by 100 gives scales 2 and -1, which
            // become 1 and -1.
            scaleX = std::copysign(scale, scaleX);
            scaleY = std::copysign(scale, scaleY);
        }
    } else if (const double millimetres = MillimetresPerUnit(mapMode_); millimetres > 0) {
        scaleX = pixelsPerMillimetre.width() * millimetres;
        scaleY = -pixelsPerMillimetre.height() * millimetres;
    }
    // The translation lands the window origin on the viewport origin: with origins 10 and 5 and a
    // scale of 2 it is 5 - 20 = -15, and 10 * 2 - 15 = 5.
    const QTransform toDevice(scaleX, 0, 0, scaleY, viewportOrigin_.x() - windowOrigin_.x() * scaleX,
                              viewportOrigin_.y() - windowOrigin_.y() * scaleY);
    return world_ * toDevice;
}
