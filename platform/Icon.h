#pragma once

#include "platform/Graphic.h"

#include <QByteArray>
#include <QImage>

// A Windows icon (.ico). Of the sizes the file holds, the largest (then the deepest) is shown,
// with its transparency: the AND mask of a bitmap entry, the alpha channel of a 32-bit or PNG
// entry. Anything damaged or hostile ends in "Icon image is not valid". An icon is not converted
// to a bitmap.
class TIcon : public TGraphic {
public:
    TIcon() = default;

    QString ClassName() const override { return QStringLiteral("TIcon"); }

    void LoadFromStream(QIODevice& stream) override;
    void LoadFromBytes(const QByteArray& bytes);
    // Writes the icon file as it was read.
    void SaveToStream(QIODevice& stream) const override;

    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    bool Empty() const override { return image_.isNull(); }

    void Draw(QPainter& painter, const QRect& target) const override;

    const QImage& Image() const { return image_; }

private:
    QByteArray bytes_;
    QImage image_;
};
