#include "platform/pictures/DenseRendering.h"

#include <QFileInfo>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>

DenseRendering DenseRendering::Beside(const QString& path) {
    const QString dense = path + QStringLiteral("@%1x").arg(kRatio);
    return QFileInfo(dense).isFile() ? DenseRendering(dense) : DenseRendering();
}

const QImage& DenseRendering::For(const QPainter& painter, const QImage& own) const {
    const QPaintDevice* device = painter.device();
    if (path_.isEmpty() || !device || device->devicePixelRatio() <= 1) return own;
    if (!read_) {
        read_ = true;
        image_ = QImage(path_, "PNG");
        image_.setDevicePixelRatio(kRatio);
    }
    return image_.size() == own.size() * kRatio ? image_ : own;
}

void DenseRendering::Draw(QPainter& painter, const QRect& target, const QImage& own) const {
    const QImage& image = For(painter, own);
    const bool smoothed = &image != &own && painter.device()->devicePixelRatio() != kRatio;
    const bool wasSmooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    if (smoothed) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    if (smoothed) painter.setRenderHint(QPainter::SmoothPixmapTransform, wasSmooth);
}
