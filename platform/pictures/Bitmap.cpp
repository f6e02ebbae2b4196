/*
 * Loads, saves, draws and replaces the picture a bitmap object holds. Loading goes from a resource
 * or stream to bytes, then through the DIB header and pixel decoders to a QImage. New content is
 * handed to SetImage, which keeps the image, its palette depth and its dense rendering in step and
 * then calls the change callback. Because loading calls SetImage last, a file that fails to decode
 * leaves the earlier picture in place.
 */
#include "platform/pictures/Bitmap.h"

#include "platform/base/Exceptions.h"
#include "platform/base/ResourceStream.h"
#include "platform/pictures/BitmapFileWriter.h"
#include "platform/pictures/Dib.h"
#include "platform/pictures/PictureBytes.h"

#include <QPainter>
#include <span>

namespace {

constexpr uint64_t kFileHeaderSize = 14;

EInvalidGraphic InvalidBitmap() { return EInvalidGraphic(QStringLiteral("Bitmap image is not valid")); }

QImage DecodeBitmapFile(const LittleEndianBytes& file, int& paletteBitCount) {
    if (file.U8(0) != 'B' || file.U8(1) != 'M') throw MalformedBytes("not a bitmap file");
    const uint32_t pixelOffset = file.U32(10);
    const DibInfo info = ReadDibInfo(LittleEndianBytes(file.From(kFileHeaderSize)));
    // A gap before the pixels is allowed, an overlap is not: a 40-byte header with 16 colours
    // makes info.size 40 + 64 = 104, so the pixels start at 118 or later.
    if (pixelOffset < kFileHeaderSize + info.size || pixelOffset > file.Size())
        throw MalformedBytes("pixel data overlaps the header");
    const bool compressed = info.compression == BiRle8 || info.compression == BiRle4;
    const auto pixels =
        compressed && info.imageSize != 0 ? file.Sub(pixelOffset, info.imageSize) : file.From(pixelOffset);
    // Remembered so that saving can write the same depth again; 0 stands for no palette.
    paletteBitCount = info.bitCount <= 8 ? info.bitCount : 0;
    return DecodeDibPixels(info, pixels);
}

}  // namespace

void TBitmap::LoadFromStream(QIODevice& stream) { LoadFromBytes(ReadPictureBytes(stream)); }

void TBitmap::LoadFromBytes(const QByteArray& bytes) {
    if (bytes.isEmpty()) return SetImage({}, 0);
    const LittleEndianBytes file(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
    int paletteBitCount = 0;
    QImage image;
    try {
        image = DecodeBitmapFile(file, paletteBitCount);
    } catch (const MalformedBytes&) {
        throw InvalidBitmap();
    }
    SetImage(std::move(image), paletteBitCount);
}

void TBitmap::SaveToStream(QIODevice& stream) const {
    if (Empty()) return;
    WriteBitmapFile(stream, image_, paletteBitCount_);
}

void TBitmap::LoadFromResourceName(const QString& name) {
    TResourceStream stream(name, QStringLiteral("BITMAP"));
    LoadFromStream(stream);
    // This has to follow the load, since SetImage drops the dense rendering.
    SetDenseRendering(DenseRendering::Beside(TResourceStream::PathOf(name, QStringLiteral("BITMAP"))));
}

void TBitmap::Draw(QPainter& painter, const QRect& target) const {
    if (!Empty()) Dense().Draw(painter, target, image_);
}

void TBitmap::Assign(const TGraphic& source) {
    if (&source == this) return;
    if (!source.CanConvertToBitmap()) throw EConvertError(source.ClassName(), ClassName());
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(&source))
        return SetImage(bitmap->image_, bitmap->paletteBitCount_);
    Assign(source.Empty() ? QImage() : source.ToImage());
}

void TBitmap::Assign(const QImage& image) {
    // Indexed images are converted too, so a picture that comes in this way never keeps a palette.
    const bool keepsFormat =
        image.isNull() || image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    SetImage(keepsFormat ? image : image.convertToFormat(QImage::Format_ARGB32), 0);
}

void TBitmap::SetSize(int width, int height) {
    if (width == Width() && height == Height()) return;
    if (width <= 0 || height <= 0) return SetImage({}, 0);
    // Multiplied in 64 bits, because 65536 by 65536 would wrap to 0 in 32.
    if (uint64_t(width) * uint64_t(height) > kMaxDibPixels) throw std::bad_alloc();
    QImage resized(width, height, QImage::Format_RGB32);
    if (resized.isNull()) throw std::bad_alloc();
    resized.fill(Qt::black);
    QPainter painter(&resized);
    painter.drawImage(0, 0, image_);
    painter.end();
    SetImage(std::move(resized), 0);
}

void TBitmap::DrawGraphic(int x, int y, const TGraphic& graphic) {
    if (Empty() || graphic.Empty()) return;
    // QPainter cannot paint on an Indexed8 image, so a palette picture becomes RGB32 here.
    QImage canvas =
        image_.format() == QImage::Format_Indexed8 ? image_.convertToFormat(QImage::Format_RGB32) : std::move(image_);
    QPainter painter(&canvas);
    graphic.Draw(painter, QRect(x, y, graphic.Width(), graphic.Height()));
    painter.end();
    SetImage(std::move(canvas), 0);
}

void TBitmap::SetImage(QImage image, int paletteBitCount) {
    image_ = std::move(image);
    // The dense rendering belonged to the former picture and would otherwise be drawn in place of
    // the new one.
    SetDenseRendering({});
    paletteBitCount_ = image_.format() == QImage::Format_Indexed8 ? paletteBitCount : 0;
    // Called last, so that the callback sees the new state complete.
    if (onChange_) onChange_();
}
