#pragma once

#include <QPointF>
#include <QSizeF>
#include <QTransform>

// How a Windows device context maps the logical units of a metafile's records to device pixels: its
// mapping mode, window and viewport, and the world transform of enhanced metafiles, applied before
// them. GDI refuses an extent with a zero side and a transform with parts that are not finite, and
// so does this, so that the mapping never divides by zero nor makes every later shape meaningless.
class MetafileMapping {
public:
    // Millimetres per logical unit of the metric and English mapping modes (whose y axis points
    // up); 0 for the others.
    static double MillimetresPerUnit(int mapMode);
    // Every part of the transform is a number.
    static bool IsFinite(const QTransform& transform);

    void SetMapMode(int mode);
    void SetWindowOrigin(QPointF origin) { windowOrigin_ = origin; }
    void SetWindowExtent(QSizeF extent);
    void SetViewportOrigin(QPointF origin) { viewportOrigin_ = origin; }
    void SetViewportExtent(QSizeF extent);
    void OffsetWindowOrigin(QPointF offset) { windowOrigin_ += offset; }
    void OffsetViewportOrigin(QPointF offset) { viewportOrigin_ += offset; }
    // Multiplies the extents by xNumerator / xDenominator and yNumerator / yDenominator.
    void ScaleWindowExtent(double xNumerator, double xDenominator, double yNumerator, double yDenominator);
    void ScaleViewportExtent(double xNumerator, double xDenominator, double yNumerator, double yDenominator);
    void SetWorldTransform(const QTransform& transform);
    // Modes as ModifyWorldTransform's: 1 back to identity, 2 multiply on the left, 3 on the right, 4 set.
    void ModifyWorldTransform(const QTransform& transform, int mode);

    // Logical units to device pixels, for a device of this density.
    QTransform ToDevice(QSizeF pixelsPerMillimetre) const;

private:
    int mapMode_ = 1;  // MM_TEXT
    QTransform world_;
    QPointF windowOrigin_;
    QSizeF windowExtent_{1, 1};
    QPointF viewportOrigin_;
    QSizeF viewportExtent_{1, 1};
};
