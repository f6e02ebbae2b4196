#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <functional>
#include <string_view>

// One \pict group: its format, its sizes and its data, given as hexadecimal text or as \bin bytes.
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

    // Hex digits may come in pieces split anywhere; anything else between them is ignored.
    void AppendHex(std::string_view text);
    void AppendBinary(std::string_view bytes);

    struct Decoded {
        QImage image;
        QSizeF shown;  // in device-independent pixels (96 per inch)
        qint64 decodedPixels = 0;  // made on the way, the image's own and any larger ones before it
    };

    // The picture's pixels and the size to show it at. Only as many pixels are kept as showing
    // needs: a bitmap larger than twice its shown size (enough for screens of twice the usual
    // density) is scaled down to that, and a metafile is drawn at its shown size; neither ever gets
    // more than kMaxRasterPixels. A JPEG is decoded straight at about that size; PNG and DIB at
    // their own. The image is null for formats we cannot show, for broken data, for bitmaps of more
    // than kMaxPixels, which a few bytes of header can claim, and for pictures whose decoding would
    // make more than pixelsLeft pixels: a budget of the time and memory decoding takes.
    Decoded Decode(qint64 pixelsLeft) const;

    static constexpr qint64 kMaxPixels = qint64(1) << 25;
    static constexpr qint64 kMaxRasterPixels = qint64(1) << 22;
    // What decoding all the pictures of a document may make together: about a second of decoding,
    // and never more than the pictures kept, 64 MB at four bytes a pixel, at a time.
    static constexpr qint64 kMaxDocumentPixels = qint64(1) << 25;

private:
    using DecodeAtSize = std::function<QImage(const QSize& raster)>;
    using DecodedSize = std::function<QSize(const QSize& raster)>;

    Decoded DecodeBitmap(const QSize& source, qint64 pixelsLeft, const DecodedSize& decodedSize,
                         const DecodeAtSize& decode) const;
    Decoded DecodePng(qint64 pixelsLeft) const;
    Decoded DecodeJpeg(qint64 pixelsLeft) const;
    Decoded DecodeDib(qint64 pixelsLeft) const;
    Decoded DecodeMetafile(qint64 pixelsLeft) const;
    QSize HeaderSize(const char* format) const;
    QSizeF ShownSize(const QSize& source) const;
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
