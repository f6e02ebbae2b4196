#pragma once

#include "platform/pictures/EncodedImage.h"

// A JPEG picture, decoded by libjpeg when it is loaded.
class TJPEGImage : public TEncodedImage {
public:
    QString ClassName() const override { return QStringLiteral("TJPEGImage"); }

    bool CanConvertToBitmap() const override { return true; }
    QImage ToImage() const override { return Image(); }

    // Largest picture accepted, in pixels: its RGB copy stays below a gigabyte.
    static constexpr qint64 kMaxPixels = qint64(1) << 28;

protected:
    // Throws EInvalidGraphic "JPEG error #%d" with libjpeg's message code.
    QImage Decode(const QByteArray& bytes) const override;
};
