#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <functional>
#include <string_view>

// One \pict group: its format, its sizes and its data, given as hexadecimal text or as \bin bytes.
// Reading it only keeps the bytes; the pixels are made when the picture is drawn, at the size it is
// drawn at.
class RtfPicture {
public:
    enum class Format { Unknown, Png, Jpeg, Emf, Wmf, Dib };

    void SetFormat(Format format) { format_ = format; }
    // \picw, \pich: pixels for bitmaps, hundredths of a millimetre for metafiles.
    void SetNaturalWidth(int value) { naturalWidth_ = value; }
    void SetNaturalHeight(int value) { naturalHeight_ = value; }
    // \picwgoal, \pichgoal: the size to show in twips.
    void SetGoalWidth(int twips) { goalWidth_ = twips; }
    void SetGoalHeight(int twips) { goalHeight_ = twips; }
    // \picscalex, \picscaley: percent of the goal size.
    void SetScaleX(int percent) { scaleX_ = percent; }
    void SetScaleY(int percent) { scaleY_ = percent; }
    // The box of the shape that holds the picture, in pixels: where it is not empty, the picture
    // fills it whatever its own sizes say.
    void SetBox(const QSizeF& pixels) { box_ = pixels; }

    // Hex digits may come in pieces split anywhere, line breaks included; anything else between them
    // is ignored. The bytes grow by what each piece holds, so data in one piece takes one allocation.
    void AppendHex(std::string_view text);
    void AppendBinary(std::string_view bytes);

    // The size to show the picture at, in device-independent pixels (96 per inch); empty when the
    // picture cannot be shown: a format we do not read, data that does not start as its format
    // does, or, where no size is given, a header that gives none. Only the header is read.
    QSizeF ShownSize() const;

    struct Decoded {
        QImage image;
        qint64 decodedPixels = 0;  // made on the way, the image's own and any larger ones before it
        bool overBudget = false;   // not tried: decoding would have made more than the pixels left
    };

    // The picture's pixels for drawing it into about raster device pixels. A bitmap keeps no more
    // pixels than its own, a metafile is drawn at that size, and neither gets more than
    // kMaxRasterPixels. A JPEG is decoded straight at about that size; PNG and DIB at their own. The
    // image is null for broken data, for bitmaps of more than kMaxPixels, which a few bytes of header
    // can claim, and for pictures whose decoding would make more than pixelsLeft pixels: a budget of
    // the time and memory decoding takes.
    Decoded Decode(const QSize& raster, qint64 pixelsLeft) const;
    // The raster that showing the picture at its shown size asks for: bitmaps keep up to twice the
    // shown size, for screens of twice the usual density; metafiles are drawn at the shown size.
    QSize NominalRaster() const;

    static constexpr qint64 kMaxPixels = qint64(1) << 25;
    static constexpr qint64 kMaxRasterPixels = qint64(1) << 22;

private:
    using DecodeAtSize = std::function<QImage(const QSize& raster)>;
    using DecodedSize = std::function<QSize(const QSize& raster)>;

    bool StartsAsItsFormat() const;
    QSize SourceSize() const;
    QSize HeaderSize(const char* format) const;
    QSize MetafileSize() const;
    bool IsMetafile() const { return format_ == Format::Emf || format_ == Format::Wmf; }
    Decoded DecodeBitmap(const QSize& source, const QSize& wanted, qint64 pixelsLeft, const DecodedSize& decodedSize,
                         const DecodeAtSize& decode) const;
    Decoded DecodePng(const QSize& raster, qint64 pixelsLeft) const;
    Decoded DecodeJpeg(const QSize& raster, qint64 pixelsLeft) const;
    Decoded DecodeDib(const QSize& raster, qint64 pixelsLeft) const;
    Decoded DecodeMetafile(const QSize& raster, qint64 pixelsLeft) const;
    QSizeF ShownSizeOf(const QSize& source) const;
    double ShownLength(int goalTwips, int naturalLength, int sourceLength, int scalePercent) const;

    Format format_ = Format::Unknown;
    int naturalWidth_ = 0;
    int naturalHeight_ = 0;
    int goalWidth_ = 0;
    int goalHeight_ = 0;
    int scaleX_ = 100;
    int scaleY_ = 100;
    QSizeF box_;
    QByteArray data_;
    int pendingNibble_ = -1;
};
