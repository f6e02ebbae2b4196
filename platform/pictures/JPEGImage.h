#pragma once

#include "platform/pictures/EncodedImage.h"

#include <QIODevice>
#include <QImage>
#include <QSize>

#include <utility>

// Takes a JPEG picture's rows as they are decoded, top row first, 3 bytes a pixel.
class JpegRowSink {
public:
    virtual ~JpegRowSink() = default;
    // The picture's size, before any row; false when there is no room for it.
    virtual bool Start(int width, int height) = 0;
    // Channel order of the rows: blue, green, red when true; red, green, blue otherwise.
    virtual bool BlueFirst() const { return false; }
    // The scale, in eighths, that libjpeg decodes a picture of this size at: 8 for its full size.
    virtual int ScaleInEighths(const QSize& /*source*/) const { return 8; }
    // Where the next row goes (width x 3 bytes); RowDone follows once it is there.
    virtual uchar* NextRow() = 0;
    virtual void RowDone() {}
};

// The rows kept as one RGB image.
class JpegImageSink : public JpegRowSink {
public:
    bool Start(int width, int height) override;
    uchar* NextRow() override { return image_.scanLine(row_); }
    void RowDone() override { ++row_; }
    QImage Take() { return std::move(image_); }

private:
    QImage image_;
    int row_ = 0;
};

// A JPEG picture, decoded by libjpeg when it is loaded.
class TJPEGImage : public TEncodedImage {
public:
    QString ClassName() const override { return QStringLiteral("TJPEGImage"); }

    bool CanConvertToBitmap() const override { return true; }
    QImage ToImage() const override { return Image(); }

    // Decodes bytes row by row into sink. Throws EInvalidGraphic "JPEG error #%d" as loading does,
    // and passes on what the sink throws.
    static void DecodeRows(const QByteArray& bytes, JpegRowSink& sink);
    // The size the picture's header gives, read by libjpeg without decoding; invalid when unreadable.
    static QSize HeaderSize(const QByteArray& bytes);
    // Writes the picture that bytes hold as a 24-bit bitmap file on a seekable device, the same
    // file a bitmap assigned from the picture saves, while holding no more than a band of its rows.
    static void WriteBitmapFile(const QByteArray& bytes, QIODevice& device);

    // Largest picture accepted, in pixels: its RGB copy stays below a gigabyte.
    static constexpr qint64 kMaxPixels = qint64(1) << 28;

protected:
    // Throws EInvalidGraphic "JPEG error #%d" with libjpeg's message code.
    QImage Decode(const QByteArray& bytes) const override;
};
