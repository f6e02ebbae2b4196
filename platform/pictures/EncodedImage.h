#pragma once

#include "platform/pictures/Graphic.h"

#include <QByteArray>
#include <QImage>

// A raster picture decoded once, when it is loaded, from the bytes of its file. The bytes are kept,
// so that saving writes the file back unchanged instead of encoding the picture a second time.
class TEncodedImage : public TGraphic {
public:
    // Throws what Decode throws; the picture is unchanged then.
    void LoadFromStream(QIODevice& stream) override;
    void LoadFromBytes(const QByteArray& bytes);
    void SaveToStream(QIODevice& stream) const override;

    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    bool Empty() const override { return image_.isNull(); }

    void Draw(QPainter& painter, const QRect& target) const override;

    const QImage& Image() const { return image_; }

protected:
    // The picture the bytes hold; EInvalidGraphic (or a subclass) for anything it cannot accept.
    virtual QImage Decode(const QByteArray& bytes) const = 0;

private:
    QByteArray bytes_;
    QImage image_;
};
