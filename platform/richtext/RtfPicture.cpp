#include "platform/richtext/RtfPicture.h"

#include "platform/base/Exceptions.h"
#include "platform/pictures/Dib.h"
#include "platform/pictures/JPEGImage.h"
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

// The value of each character as a hex digit, or -1.
struct HexDigits {
    signed char value[256];
    constexpr HexDigits() : value() {
        for (int c = 0; c < 256; ++c) value[c] = -1;
        for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<signed char>(c - '0');
        for (int c = 'a'; c <= 'f'; ++c) value[c] = static_cast<signed char>(c - 'a' + 10);
        for (int c = 'A'; c <= 'F'; ++c) value[c] = static_cast<signed char>(c - 'A' + 10);
    }
};
constexpr HexDigits kHexDigits;

qint64 PixelCount(const QSize& size) { return qint64(size.width()) * size.height(); }

// The size, rounded and scaled down to about this many pixels at most, keeping its proportions.
QSize WithinPixels(const QSizeF& size, qint64 pixels) {
    const double shrink = std::min(1.0, std::sqrt(double(pixels) / (size.width() * size.height())));
    return (size * shrink).toSize().expandedTo({1, 1});
}

// The pixels a bitmap keeps for a raster: no more than its own, in its own proportions.
QSize KeptBitmapSize(const QSize& source, const QSize& raster) {
    const double shrink =
        std::min({1.0, double(raster.width()) / source.width(), double(raster.height()) / source.height()});
    return WithinPixels(QSizeF(source) * shrink, RtfPicture::kMaxRasterPixels);
}

std::span<const uint8_t> Bytes(const QByteArray& data) {
    return {reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())};
}

}  // namespace

void RtfPicture::AppendHex(std::string_view text) {
    const qsizetype room = data_.size() + qsizetype(text.size() / 2) + 1;
    if (data_.capacity() < room) data_.reserve(std::max(room, data_.capacity() + data_.capacity() / 2));
    for (const char c : text) {
        const int value = kHexDigits.value[static_cast<unsigned char>(c)];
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

// What every file of the format starts with, so that data of another kind is left out unread.
bool RtfPicture::StartsAsItsFormat() const {
    const QByteArrayView data(data_);
    switch (format_) {
    case Format::Png: return data.startsWith("\x89PNG\r\n\x1a\n");
    case Format::Jpeg: return data.startsWith("\xff\xd8\xff");
    case Format::Emf: return data.size() >= 44 && data.sliced(40, 4) == " EMF";
    case Format::Wmf:
        // Placeable, or a standard header: in memory or on disk, nine words long.
        return data.startsWith("\xd7\xcd\xc6\x9a") || data.startsWith(QByteArrayView("\x01\x00\x09\x00", 4)) ||
               data.startsWith(QByteArrayView("\x02\x00\x09\x00", 4));
    case Format::Dib:
        try {
            ReadDibInfo(LittleEndianBytes(Bytes(data_)));
            return true;
        } catch (const MalformedBytes&) {
            return false;
        }
    default: return false;
    }
}

QSizeF RtfPicture::ShownSize() const {
    if (!StartsAsItsFormat()) return {};
    if (!box_.isEmpty())
        return {std::clamp(box_.width(), 1.0, kLargestShownLength),
                std::clamp(box_.height(), 1.0, kLargestShownLength)};
    const auto given = [this](int goal, int natural) { return goal > 0 || (IsMetafile() && natural > 0); };
    if (given(goalWidth_, naturalWidth_) && given(goalHeight_, naturalHeight_)) return ShownSizeOf({1, 1});
    const QSize source = SourceSize();
    if (source.isEmpty()) return {};
    return ShownSizeOf(source);
}

// The size the picture's header claims; invalid when it is unreadable.
QSize RtfPicture::SourceSize() const {
    switch (format_) {
    case Format::Png: return HeaderSize("png");
    case Format::Jpeg: return TJPEGImage::HeaderSize(data_);
    case Format::Emf:
    case Format::Wmf: return MetafileSize();
    case Format::Dib:
        try {
            const DibInfo info = ReadDibInfo(LittleEndianBytes(Bytes(data_)));
            return {info.width, info.height};
        } catch (const MalformedBytes&) {
            return {};
        }
    default: return {};
    }
}

// Read without decoding the picture.
QSize RtfPicture::HeaderSize(const char* format) const {
    QBuffer buffer;
    buffer.setData(data_);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, format).size();
}

QSize RtfPicture::MetafileSize() const {
    TMetafile metafile;
    try {
        metafile.LoadFromBytes(data_);
    } catch (const Exception&) {
        return {};
    }
    return {metafile.Width(), metafile.Height()};
}

QSize RtfPicture::NominalRaster() const {
    const QSizeF shown = ShownSize();
    if (shown.isEmpty()) return {};
    return WithinPixels(shown * (IsMetafile() ? 1.0 : kLargestDensity), kMaxRasterPixels);
}

RtfPicture::Decoded RtfPicture::Decode(const QSize& raster, qint64 pixelsLeft) const {
    if (raster.isEmpty()) return {};
    switch (format_) {
    case Format::Png: return DecodePng(raster, pixelsLeft);
    case Format::Jpeg: return DecodeJpeg(raster, pixelsLeft);
    case Format::Dib: return DecodeDib(raster, pixelsLeft);
    case Format::Emf:
    case Format::Wmf: return DecodeMetafile(raster, pixelsLeft);
    default: return {};
    }
}

// Sizes the bitmap from its header, so that it is decoded only when it fits, and then at most as
// large as it is drawn. The cost counted is every pixel made: the decoder's, and the kept ones when
// they are scaled from it.
RtfPicture::Decoded RtfPicture::DecodeBitmap(const QSize& source, const QSize& wanted, qint64 pixelsLeft,
                                             const DecodedSize& decodedSize, const DecodeAtSize& decode) const {
    if (source.isEmpty() || PixelCount(source) > kMaxPixels) return {};
    const QSize raster = KeptBitmapSize(source, wanted);
    const QSize decoded = decodedSize(raster);
    const qint64 cost = PixelCount(decoded) + (decoded == raster ? 0 : PixelCount(raster));
    if (cost > pixelsLeft) return {{}, 0, true};
    QImage image = decode(raster);
    if (image.isNull()) return {{}, cost};
    if (image.size() != raster) image = image.scaled(raster, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {image, cost};
}

// Qt's PNG reader decodes the whole picture before it scales it.
RtfPicture::Decoded RtfPicture::DecodePng(const QSize& wanted, qint64 pixelsLeft) const {
    const QSize source = HeaderSize("png");
    return DecodeBitmap(
        source, wanted, pixelsLeft, [&](const QSize&) { return source; },
        [this](const QSize& raster) {
            QBuffer buffer;
            buffer.setData(data_);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, "png");
            reader.setScaledSize(raster);
            return reader.read();
        });
}

RtfPicture::Decoded RtfPicture::DecodeJpeg(const QSize& wanted, qint64 pixelsLeft) const {
    const QSize source = TJPEGImage::HeaderSize(data_);
    return DecodeBitmap(
        source, wanted, pixelsLeft, [&](const QSize& raster) { return JpegScaledDecoder::ScaledSize(source, raster); },
        [this](const QSize& raster) { return JpegScaledDecoder::Decode(data_, raster, kMaxPixels); });
}

RtfPicture::Decoded RtfPicture::DecodeDib(const QSize& wanted, qint64 pixelsLeft) const {
    try {
        const LittleEndianBytes fields(Bytes(data_));
        const DibInfo info = ReadDibInfo(fields);
        const QSize source(info.width, info.height);
        return DecodeBitmap(
            source, wanted, pixelsLeft, [&](const QSize&) { return source; },
            [&](const QSize&) { return DecodeDibPixels(info, fields.From(info.size)); });
    } catch (const MalformedBytes&) {
        return {};
    }
}

// A metafile is a drawing; it is drawn at the size asked for.
RtfPicture::Decoded RtfPicture::DecodeMetafile(const QSize& wanted, qint64 pixelsLeft) const {
    const QSize raster = WithinPixels(wanted, kMaxRasterPixels);
    if (PixelCount(raster) > pixelsLeft) return {{}, 0, true};
    TMetafile metafile;
    try {
        metafile.LoadFromBytes(data_);
    } catch (const Exception&) {
        return {};
    }
    QImage image(raster, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    metafile.Draw(painter, image.rect());
    return {image, PixelCount(raster)};
}

QSizeF RtfPicture::ShownSizeOf(const QSize& source) const {
    return {ShownLength(goalWidth_, naturalWidth_, source.width(), scaleX_),
            ShownLength(goalHeight_, naturalHeight_, source.height(), scaleY_)};
}

double RtfPicture::ShownLength(int goalTwips, int naturalLength, int sourceLength, int scalePercent) const {
    double length = sourceLength;
    if (goalTwips > 0) length = goalTwips / kTwipsPerPixel;
    else if (IsMetafile() && naturalLength > 0) length = naturalLength / kHundredthsOfMillimetrePerPixel;
    const double scale = scalePercent > 0 ? scalePercent / 100.0 : 1.0;
    return std::clamp(length * scale, 1.0, kLargestShownLength);
}
