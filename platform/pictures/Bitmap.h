#pragma once

#include "platform/pictures/Graphic.h"

#include <QImage>
#include <functional>

// A Windows bitmap: read from bitmap files of every common variety (core and info headers up to
// version 5; 1 to 32 bits per pixel; uncompressed, RLE8, RLE4 and bit fields; either row order),
// written back as a bitmap file. Reading is done by our own parser so that every damaged or
// hostile file ends in "Bitmap image is not valid" and nothing is read or allocated beyond what
// the file describes.
class TBitmap : public TGraphic {
public:
    TBitmap() = default;

    QString ClassName() const override { return QStringLiteral("TBitmap"); }

    // An empty stream gives an empty bitmap, the counterpart of saving one.
    void LoadFromStream(QIODevice& stream) override;
    // An empty bitmap writes nothing; a bitmap read with a palette is written with that palette.
    void SaveToStream(QIODevice& stream) const override;
    void LoadFromBytes(const QByteArray& bytes);

    // Loads the program's bitmap resource of that name (":/BITMAP/<name>", a bitmap file), with its
    // rendering for denser screens when the program has one (see DenseRendering.h).
    void LoadFromResourceName(const QString& name);

    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    bool Empty() const override { return image_.isNull(); }

    void Draw(QPainter& painter, const QRect& target) const override;

    bool CanConvertToBitmap() const override { return true; }
    QImage ToImage() const override { return image_; }

    // Takes a copy of a picture that converts to a bitmap (bitmap, JPEG, GIF); an empty picture
    // gives an empty bitmap. Throws EConvertError "Cannot assign a %s to a TBitmap" for others.
    void Assign(const TGraphic& source);
    void Assign(const QImage& image);
    // Resizes the drawing surface, keeping what fits of the present content.
    void SetSize(int width, int height);
    // Draws graphic at its own size with its top-left corner at x, y.
    void DrawGraphic(int x, int y, const TGraphic& graphic);

    const QImage& Image() const { return image_; }
    // Called after every change of the content, so that a picture showing it can repaint.
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    void SetImage(QImage image, int paletteBitCount);

    QImage image_;
    int paletteBitCount_ = 0;  // 1, 4 or 8 while the pixels are those of a palette bitmap file
    std::function<void()> onChange_;
};
