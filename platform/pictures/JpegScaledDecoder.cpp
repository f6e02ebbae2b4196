/*
 * Decodes a JPEG at the smallest scale in eighths that covers a wanted size. ScaledSize and the
 * sink both use EighthsFor, so the size predicted and the scale requested from libjpeg agree.
 * Undecodable data and sources over the pixel budget both end as a null image.
 */
#include "platform/pictures/JpegScaledDecoder.h"

#include "platform/base/Exceptions.h"
#include "platform/pictures/JPEGImage.h"

namespace {

constexpr int kEighths = 8;

// Rounds up as libjpeg does: 100 pixels at 3 eighths give 307 / 8 = 38.
int Scaled(int length, int eighths) { return (length * eighths + kEighths - 1) / kEighths; }

// For 800x600 covering 300x200, 1 and 2 eighths give widths 100 and 200, and 3 gives 300x225.
// Stops at 8, so nothing is enlarged.
int EighthsFor(const QSize& source, const QSize& atLeast) {
    int eighths = 1;
    while (eighths < kEighths &&
           (Scaled(source.width(), eighths) < atLeast.width() || Scaled(source.height(), eighths) < atLeast.height()))
        ++eighths;
    return eighths;
}

struct TooManyPixels {};

// The rows of the picture at the smallest scale that covers the shown size, from a source no
// larger than the budget allows.
class ScaledImageSink : public JpegImageSink {
public:
    ScaledImageSink(const QSize& atLeast, qint64 maxSourcePixels)
        : atLeast_(atLeast), maxSourcePixels_(maxSourcePixels) {}

    int ScaleInEighths(const QSize& source) const override {
        // DecodeRows asks for the scale after the header but before decompression starts, so
        // throwing here spares the decoding.
        if (qint64(source.width()) * source.height() > maxSourcePixels_) throw TooManyPixels{};
        return EighthsFor(source, atLeast_);
    }

private:
    QSize atLeast_;
    qint64 maxSourcePixels_;
};

}  // namespace

namespace JpegScaledDecoder {

QSize ScaledSize(const QSize& source, const QSize& atLeast) {
    const int eighths = EighthsFor(source, atLeast);
    return {Scaled(source.width(), eighths), Scaled(source.height(), eighths)};
}

QImage Decode(const QByteArray& bytes, const QSize& atLeast, qint64 maxSourcePixels) {
    ScaledImageSink sink(atLeast, maxSourcePixels);
    try {
        TJPEGImage::DecodeRows(bytes, sink);
    } catch (const EInvalidGraphic&) {
        return {};
    } catch (const TooManyPixels&) {
        return {};
    }
    return sink.Take();
}

}  // namespace JpegScaledDecoder
