/*
 * Loading runs the subclass's decoder once, and drawing then scales from that stored picture
 * through its dense rendering.
 */
#include "platform/pictures/EncodedImage.h"

#include "platform/pictures/PictureBytes.h"

#include <QPainter>

void TEncodedImage::LoadFromStream(QIODevice& stream) { LoadFromBytes(ReadPictureBytes(stream)); }

void TEncodedImage::LoadFromBytes(const QByteArray& bytes) {
    // Decode comes first: if it throws, neither member has changed.
    image_ = Decode(bytes);
    bytes_ = bytes;
    SetDenseRendering({});
}

void TEncodedImage::SaveToStream(QIODevice& stream) const { WritePictureBytes(stream, bytes_); }

void TEncodedImage::Draw(QPainter& painter, const QRect& target) const {
    if (!Empty()) Dense().Draw(painter, target, image_);
}
