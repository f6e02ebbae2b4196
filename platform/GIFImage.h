#pragma once

#include "platform/Graphic.h"

#include <QByteArray>
#include <QImage>

// A GIF picture: its first frame rendered at the size of the logical screen with the frame's
// palette, decoded by giflib when it is loaded. Pixels outside the frame and pixels of the
// frame's transparent colour are transparent. A GIF without frames is an empty picture.
class TGIFImage : public TGraphic {
public:
    TGIFImage() = default;

    QString ClassName() const override { return QStringLiteral("TGIFImage"); }

    // Throws EInvalidGraphic with giflib's message; the picture is unchanged then.
    void LoadFromStream(QIODevice& stream) override;
    void LoadFromBytes(const QByteArray& bytes);
    void SaveToStream(QIODevice& stream) const override;

    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    bool Empty() const override { return image_.isNull(); }

    void Draw(QPainter& painter, const QRect& target) const override;

    bool CanConvertToBitmap() const override { return true; }
    QImage ToImage() const override { return image_; }

    // Largest screen and largest frame accepted, in pixels; refused as giflib refuses what it cannot
    // allocate. The screen's ARGB copy stays at 256 MB.
    static constexpr qint64 kMaxPixels = qint64(1) << 26;

private:
    QByteArray bytes_;
    QImage image_;
};
