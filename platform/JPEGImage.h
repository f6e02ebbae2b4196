#pragma once

#include "platform/Graphic.h"

#include <QByteArray>
#include <QImage>

// A JPEG picture, decoded by libjpeg when it is loaded. The original bytes are kept so that saving
// writes the file back unchanged instead of compressing the picture a second time.
class TJPEGImage : public TGraphic {
public:
    TJPEGImage() = default;

    QString ClassName() const override { return QStringLiteral("TJPEGImage"); }

    // Throws EInvalidGraphic "JPEG error #%d" with libjpeg's message code; the picture is unchanged then.
    void LoadFromStream(QIODevice& stream) override;
    void LoadFromBytes(const QByteArray& bytes);
    void SaveToStream(QIODevice& stream) const override;

    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    bool Empty() const override { return image_.isNull(); }

    void Draw(QPainter& painter, const QRect& target) const override;

    bool CanConvertToBitmap() const override { return true; }
    QImage ToImage() const override { return image_; }

    // Largest picture accepted, in pixels: its RGB copy stays below a gigabyte.
    static constexpr qint64 kMaxPixels = qint64(1) << 28;

private:
    QByteArray bytes_;
    QImage image_;
};
