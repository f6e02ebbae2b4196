#pragma once

#include <QImage>
#include <QString>
#include <utility>

class QPainter;
class QRect;

// The same picture drawn for screens of twice the density, kept among the program's resources beside
// the picture under Qt's name for such files: ":/BITMAP/K5" has ":/BITMAP/K5@2x". It is drawn in the
// picture's place wherever the painter's device is denser than an ordinary screen, so the picture
// keeps its size in the layout and gains the device's detail. It is read, as a PNG, the first time it
// is wanted: on an ordinary screen it is never read.
class DenseRendering {
public:
    DenseRendering() = default;
    // The rendering beside the resource at `path`; none when the program holds no such resource.
    static DenseRendering Beside(const QString& path);

    // The image to draw for `own` on the painter's device: the rendering on a denser device when it
    // has twice the size of `own`, `own` otherwise.
    const QImage& For(const QPainter& painter, const QImage& own) const;
    // Draws For(painter, own) into target. Between an ordinary density and twice it (a desktop scaled
    // by 1.25 or 1.5) the rendering is scaled down smoothly to the device's pixels under the target,
    // each the average of the rendering's pixels it covers, and drawn pixel for pixel: sampled
    // instead, as a painter scales, a detailed picture comes out jagged. Denser still, it is enlarged.
    void Draw(QPainter& painter, const QRect& target, const QImage& own) const;

    static constexpr int kRatio = 2;

private:
    explicit DenseRendering(QString path) : path_(std::move(path)) {}

    // The rendering scaled down to the device pixels of `size` at that density, kept for the next time.
    const QImage& ScaledDown(const QSize& size, qreal deviceRatio) const;

    QString path_;
    mutable QImage image_;
    mutable bool read_ = false;
    mutable QImage scaled_;
};
