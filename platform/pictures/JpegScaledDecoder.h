#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Decodes JPEG data at a fraction of its size, as libjpeg itself can (scale_num / scale_denom in
// eighths): only the pixels of the smaller picture are ever made. For pictures shown smaller than
// they are stored; TJPEGImage decodes them at full size.
namespace JpegScaledDecoder {

// The size libjpeg gives a picture of this size at the smallest scale in eighths that still covers
// atLeast in both directions; the picture's own size when nothing smaller does.
QSize ScaledSize(const QSize& source, const QSize& atLeast);

// The picture at ScaledSize, in RGB; a null image when the data is not a JPEG libjpeg can decode or
// the picture has more than maxSourcePixels.
QImage Decode(const QByteArray& bytes, const QSize& atLeast, qint64 maxSourcePixels);

}  // namespace JpegScaledDecoder
