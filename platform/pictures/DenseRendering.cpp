/*
 * Draws a double-size version of a picture on dense screens. Beside looks for the file without
 * reading it, For reads it on first need or falls back on the caller's own image, and Draw chooses
 * how to scale. The image read and its latest scaled copy are kept in mutable fields, so these
 * const calls do change state.
 */
#include "platform/pictures/DenseRendering.h"

#include <QFileInfo>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QSizeF>

DenseRendering DenseRendering::Beside(const QString& path) {
    const QString dense = path + QStringLiteral("@%1x").arg(kRatio);
    return QFileInfo(dense).isFile() ? DenseRendering(dense) : DenseRendering();
}

const QImage& DenseRendering::For(const QPainter& painter, const QImage& own) const {
    const QPaintDevice* device = painter.device();
    if (path_.isEmpty() || !device || device->devicePixelRatio() <= 1) return own;
    if (!read_) {
        // Set before reading, so a file that cannot be read is not tried again at each draw.
        read_ = true;
        image_ = QImage(path_, "PNG");
        image_.setDevicePixelRatio(kRatio);
    }
    return image_.size() == own.size() * kRatio ? image_ : own;
}

void DenseRendering::Draw(QPainter& painter, const QRect& target, const QImage& own) const {
    const QImage& image = For(painter, own);
    const qreal deviceRatio = painter.device()->devicePixelRatio();
    // For returns a reference, so comparing addresses tells which image it chose.
    if (&image == &own || deviceRatio == kRatio) {
        painter.drawImage(target, image);
        return;
    }
    const bool wasSmooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    const bool scaledDown = deviceRatio < kRatio;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !scaledDown);
    if (scaledDown) painter.drawImage(target.topLeft(), ScaledDown(target.size(), deviceRatio));
    else painter.drawImage(target, image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, wasSmooth);
}

const QImage& DenseRendering::ScaledDown(const QSize& size, qreal deviceRatio) const {
    const QSize devicePixels = (QSizeF(size) * deviceRatio).toSize();
    // One scaled copy is kept: a 100 by 40 target at density 1.5 needs 150 by 60 pixels, and
    // another size or density replaces it.
    if (scaled_.size() != devicePixels || scaled_.devicePixelRatio() != deviceRatio) {
        scaled_ = image_.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled_.setDevicePixelRatio(deviceRatio);
    }
    return scaled_;
}
