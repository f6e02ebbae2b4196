/*
 * Gathers the data of one picture, decodes it by its format and works out how large to show it.
 * PNG, JPEG and DIB data have the size their header claims checked before their pixels are
 * decoded; metafiles are instead drawn into an image of bounded size. DisplaySize and the metafile
 * drawing both rely on ShownLength, so they follow the same goal, natural size and scale.
 */
#include "platform/RtfPicture.h"

#include "platform/Dib.h"
#include "platform/Exceptions.h"
#include "platform/JPEGImage.h"
#include "platform/Metafile.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <span>

namespace {

// An inch is 1440 twips or 96 pixels, hence 15; the next constant divides the 2540 hundredths of a
// millimetre in an inch the same way.
constexpr double kTwipsPerPixel = 15.0;
constexpr double kHundredthsOfMillimetrePerPixel = 2540.0 / 96.0;
// Pictures are shown at most this large, whatever a damaged header asks for.
constexpr double kLargestShownLength = 16384.0;
// Metafiles are drawn into a picture of their shown size, but never one larger than this.
constexpr double kLargestRasterPixels = 4096.0 * 4096.0;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void RtfPicture::AppendHex(std::string_view text) {
    data_.reserve(data_.size() + qsizetype(text.size() / 2));
    for (const char c : text) {
        const int value = HexValue(c);
        if (value < 0) continue;
        // The first digit of a pair waits in pendingNibble_, also between calls: "4" and then "A7"
        // append the byte 0x4A and leave 7 waiting.
        if (pendingNibble_ < 0) {
            pendingNibble_ = value;
        } else {
            data_.append(char(pendingNibble_ << 4 | value));
            pendingNibble_ = -1;
        }
    }
}

void RtfPicture::AppendBinary(std::string_view bytes) { data_.append(bytes.data(), qsizetype(bytes.size())); }

QImage RtfPicture::Decode() const {
    switch (format_) {
    case Format::Png: return Fits(HeaderSize("png")) ? QImage::fromData(data_, "PNG") : QImage();
    case Format::Jpeg: return Fits(HeaderSize("jpeg")) ? DecodeJpeg() : QImage();
    case Format::Dib: return DecodeDib();
    case Format::Emf: case Format::Wmf: return DecodeMetafile();
    default: return {};
    }
}

// The size a picture's header claims, read without decoding it; invalid when the header is unreadable.
QSize RtfPicture::HeaderSize(const char* format) const {
    QBuffer buffer;
    buffer.setData(data_);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, format).size();
}

// Multiplied in 64 bits, so large claimed sides cannot overflow; 8192 by 4096 is exactly the limit
// and still fits. The invalid size of an unreadable header, -1 by -1, passes too and leaves the
// verdict to the decoder.
bool RtfPicture::Fits(const QSize& size) { return qint64(size.width()) * size.height() <= kMaxPixels; }

QImage RtfPicture::DecodeJpeg() const {
    TJPEGImage jpeg;
    try {
        jpeg.LoadFromBytes(data_);
    } catch (const Exception&) {
        return {};
    }
    return jpeg.ToImage();
}

QImage RtfPicture::DecodeDib() const {
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data_.constData()), size_t(data_.size()));
    try {
        const LittleEndianBytes fields(bytes);
        const DibInfo info = ReadDibInfo(fields);
        // Checked between header and pixels, so an oversized claim is refused before any pixels
        // are decoded.
        if (!Fits({info.width, info.height})) return {};
        return DecodeDibPixels(info, fields.From(info.size));
    } catch (const MalformedBytes&) {
        return {};
    }
}

// A metafile is a drawing; it is drawn once at the size it is shown at.
QImage RtfPicture::DecodeMetafile() const {
    TMetafile metafile;
    try {
        metafile.LoadFromBytes(data_);
    } catch (const Exception&) {
        return {};
    }
    const QSizeF shown(ShownLength(goalWidth_, naturalWidth_, metafile.Width(), scaleX_),
                       ShownLength(goalHeight_, naturalHeight_, metafile.Height(), scaleY_));
    // Area grows with the square of the factor, hence the root: 8192 by 8192 gives 0.5 and an
    // image of 4096 by 4096. ShownLength returns at least 1, so the divisor is not zero.
    const double shrink = std::min(1.0, std::sqrt(kLargestRasterPixels / (shown.width() * shown.height())));
    QImage image((shown * shrink).toSize().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    // A new QImage holds uninitialised pixels, which would show wherever the metafile draws
    // nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    metafile.Draw(painter, image.rect());
    return image;
}

QSizeF RtfPicture::DisplaySize(const QImage& image) const {
    return {ShownLength(goalWidth_, naturalWidth_, image.width(), scaleX_),
            ShownLength(goalHeight_, naturalHeight_, image.height(), scaleY_)};
}

// The goal size wins, then a metafile's natural size, then the picture's own length. The scale
// applies to whichever was chosen: a goal of 3000 twips is 200 pixels, and 50 percent makes it
// 100. A scale of zero or less counts as 100 percent.
double RtfPicture::ShownLength(int goalTwips, int naturalLength, int imageLength, int scalePercent) const {
    double length = imageLength;
    if (goalTwips > 0) length = goalTwips / kTwipsPerPixel;
    else if ((format_ == Format::Emf || format_ == Format::Wmf) && naturalLength > 0)
        length = naturalLength / kHundredthsOfMillimetrePerPixel;
    const double scale = scalePercent > 0 ? scalePercent / 100.0 : 1.0;
    return std::clamp(length * scale, 1.0, kLargestShownLength);
}
