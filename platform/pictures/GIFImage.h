#pragma once

#include "platform/pictures/EncodedImage.h"

// A GIF picture: its first frame rendered at the size of the logical screen with the frame's
// palette, decoded by giflib when it is loaded. Pixels outside the frame and pixels of the
// frame's transparent colour are transparent. A GIF without frames is an empty picture.
class TGIFImage : public TEncodedImage {
public:
    QString ClassName() const override { return QStringLiteral("TGIFImage"); }

    bool CanConvertToBitmap() const override { return true; }
    QImage ToImage() const override { return Image(); }

    // Largest screen and largest frame accepted, in pixels; refused as giflib refuses what it cannot
    // allocate. The screen's ARGB copy stays at 256 MB.
    static constexpr qint64 kMaxPixels = qint64(1) << 26;

protected:
    // Throws EInvalidGraphic with giflib's message.
    QImage Decode(const QByteArray& bytes) const override;
};
