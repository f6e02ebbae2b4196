#include "platform/richtext/RtfPicture.h"

#include "platform/base/Exceptions.h"
#include "platform/pictures/Dib.h"
#include "platform/pictures/JpegScaledDecoder.h"
#include "platform/pictures/Metafile.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <span>

namespace {

constexpr double kTwipsPerPixel = 15.0;
constexpr double kHundredthsOfMillimetrePerPixel = 2540.0 / 96.0;
// Pictures are shown at most this large, whatever a damaged header asks for.
constexpr double kLargestShownLength = 16384.0;
// Bitmaps keep up to this many pixels per shown pixel across, for screens of higher density.
constexpr double kLargestDensity = 2.0;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

qint64 PixelCount(const QSize& size) { return qint64(size.width()) * size.height(); }

// The size, rounded and scaled down to about this many pixels at most, keeping its proportions.
QSize WithinPixels(const QSizeF& size, qint64 pixels) {
    const double shrink = std::min(1.0, std::sqrt(double(pixels) / (size.width() * size.height())));
    return (size * shrink).toSize().expandedTo({1, 1});
}

// The pixels a bitmap keeps: its own, unless it has more than showing it needs.
QSize RasterSize(const QSize& source, const QSizeF& shown) {
    const double shrink = std::min({1.0, kLargestDensity * shown.width() / source.width(),
                                    kLargestDensity * shown.height() / source.height()});
    return WithinPixels(QSizeF(source) * shrink, RtfPicture::kMaxRasterPixels);
}

}  // namespace

void RtfPicture::AppendHex(std::string_view text) {
    data_.reserve(data_.size() + qsizetype(text.size() / 2));
    for (const char c : text) {
        const int value = HexValue(c);
        if (value < 0) continue;
        if (pendingNibble_ < 0) {
            pendingNibble_ = value;
        } else {
            data_.append(char(pendingNibble_ << 4 | value));
            pendingNibble_ = -1;
        }
    }
}

void RtfPicture::AppendBinary(std::string_view bytes) { data_.append(bytes.data(), qsizetype(bytes.size())); }

RtfPicture::Decoded RtfPicture::Decode(qint64 pixelsLeft) const {
    switch (format_) {
    case Format::Png: return DecodePng(pixelsLeft);
    case Format::Jpeg: return DecodeJpeg(pixelsLeft);
    case Format::Dib: return DecodeDib(pixelsLeft);
    case Format::Emf: case Format::Wmf: return DecodeMetafile(pixelsLeft);
    default: return {};
    }
}

// Sizes the bitmap from its header, so that it is decoded only when it fits, and then at most as
// large as it is shown.
// The cost counted is every pixel made: the decoder's, and the kept ones when they are scaled from it.
RtfPicture::Decoded RtfPicture::DecodeBitmap(const QSize& source, qint64 pixelsLeft, const DecodedSize& decodedSize,
                                             const DecodeAtSize& decode) const {
    if (source.isEmpty() || PixelCount(source) > kMaxPixels) return {};
    const QSizeF shown = ShownSize(source);
    const QSize raster = RasterSize(source, shown);
    const QSize decoded = decodedSize(raster);
    const qint64 cost = PixelCount(decoded) + (decoded == raster ? 0 : PixelCount(raster));
    if (cost > pixelsLeft) return {};
    QImage image = decode(raster);
    if (image.isNull()) return {};
    if (image.size() != raster) image = image.scaled(raster, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {image, shown, cost};
}

// The reader decodes straight at the smaller size where its format allows it.
RtfPicture::Decoded RtfPicture::DecodePng(qint64 pixelsLeft) const {
    const QSize source = HeaderSize("png");
    // Qt's PNG reader decodes the whole picture before it scales it.
    return DecodeBitmap(source, pixelsLeft, [&](const QSize&) { return source; }, [this](const QSize& raster) {
        QBuffer buffer;
        buffer.setData(data_);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        reader.setScaledSize(raster);
        return reader.read();
    });
}

// The size a picture's header claims, read without decoding it; invalid when the header is unreadable.
QSize RtfPicture::HeaderSize(const char* format) const {
    QBuffer buffer;
    buffer.setData(data_);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, format).size();
}

RtfPicture::Decoded RtfPicture::DecodeJpeg(qint64 pixelsLeft) const {
    const QSize source = HeaderSize("jpeg");
    return DecodeBitmap(
        source, pixelsLeft, [&](const QSize& raster) { return JpegScaledDecoder::ScaledSize(source, raster); },
        [this](const QSize& raster) { return JpegScaledDecoder::Decode(data_, raster, kMaxPixels); });
}

RtfPicture::Decoded RtfPicture::DecodeDib(qint64 pixelsLeft) const {
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data_.constData()), size_t(data_.size()));
    try {
        const LittleEndianBytes fields(bytes);
        const DibInfo info = ReadDibInfo(fields);
        const QSize source(info.width, info.height);
        return DecodeBitmap(source, pixelsLeft, [&](const QSize&) { return source; },
                            [&](const QSize&) { return DecodeDibPixels(info, fields.From(info.size)); });
    } catch (const MalformedBytes&) {
        return {};
    }
}

// A metafile is a drawing; it is drawn once at the size it is shown at.
RtfPicture::Decoded RtfPicture::DecodeMetafile(qint64 pixelsLeft) const {
    TMetafile metafile;
    try {
        metafile.LoadFromBytes(data_);
    } catch (const Exception&) {
        return {};
    }
    const QSizeF shown = ShownSize({metafile.Width(), metafile.Height()});
    const QSize raster = WithinPixels(shown, kMaxRasterPixels);
    if (PixelCount(raster) > pixelsLeft) return {};
    QImage image(raster, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    metafile.Draw(painter, image.rect());
    return {image, shown, PixelCount(raster)};
}

QSizeF RtfPicture::ShownSize(const QSize& source) const {
    if (!box_.isEmpty())
        return {std::clamp(box_.width(), 1.0, kLargestShownLength), std::clamp(box_.height(), 1.0, kLargestShownLength)};
    return {ShownLength(goalWidth_, naturalWidth_, source.width(), scaleX_),
            ShownLength(goalHeight_, naturalHeight_, source.height(), scaleY_)};
}

double RtfPicture::ShownLength(int goalTwips, int naturalLength, int sourceLength, int scalePercent) const {
    double length = sourceLength;
    if (goalTwips > 0) length = goalTwips / kTwipsPerPixel;
    else if ((format_ == Format::Emf || format_ == Format::Wmf) && naturalLength > 0)
        length = naturalLength / kHundredthsOfMillimetrePerPixel;
    const double scale = scalePercent > 0 ? scalePercent / 100.0 : 1.0;
    return std::clamp(length * scale, 1.0, kLargestShownLength);
}
