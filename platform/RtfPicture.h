#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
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

    // Hex digits may come in pieces split anywhere; anything else between them is ignored.
    void AppendHex(std::string_view text);
    void AppendBinary(std::string_view bytes);

    // The decoded picture, or a null image for formats we cannot show, for broken data and for
    // pictures of more than kMaxPixels, which a few bytes of header can claim.
    QImage Decode() const;
    // The size to show in device-independent pixels (96 per inch).
    QSizeF DisplaySize(const QImage& image) const;

    static constexpr qint64 kMaxPixels = qint64(1) << 25;

private:
    QSize HeaderSize(const char* format) const;
    static bool Fits(const QSize& size);
    QImage DecodeJpeg() const;
    QImage DecodeDib() const;
    QImage DecodeMetafile() const;
    double ShownLength(int goalTwips, int naturalLength, int imageLength, int scalePercent) const;

    Format format_ = Format::Unknown;
    int naturalWidth_ = 0;
    int naturalHeight_ = 0;
    int goalWidth_ = 0;
    int goalHeight_ = 0;
    int scaleX_ = 100;
    int scaleY_ = 100;
    QByteArray data_;
    int pendingNibble_ = -1;
};
