#pragma once

// Builders of small Windows and enhanced metafiles, record by record, for the metafile tests.
#include "platform/pictures/Metafile.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace MetafileTesting {

inline void Put16(QByteArray& bytes, int value) {
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8 & 0xFF));
}

inline void Put32(QByteArray& bytes, int64_t value) {
    Put16(bytes, int(value & 0xFFFF));
    Put16(bytes, int(value >> 16 & 0xFFFF));
}

constexpr int64_t kRed = 0x0000FF;
constexpr int64_t kGreen = 0x00FF00;
constexpr int64_t kBlue = 0xFF0000;

// Windows metafile records: a size in words, a function, 16-bit parameters (a COLORREF takes two).
class WmfRecords {
public:
    WmfRecords& Add(int function, std::initializer_list<int64_t> words) {
        Put32(records_, 3 + int64_t(words.size()));
        Put16(records_, function);
        for (int64_t word : words) Put16(records_, int(word));
        return *this;
    }
    // A record whose parameters are given as bytes, padded to whole words.
    WmfRecords& Raw(int function, QByteArray parameters) {
        if (parameters.size() % 2) parameters.append('\0');
        Put32(records_, 3 + parameters.size() / 2);
        Put16(records_, function);
        records_.append(parameters);
        return *this;
    }
    WmfRecords& Raw(const QByteArray& record) {
        records_.append(record);
        return *this;
    }
    WmfRecords& Brush(int64_t colour) { return Add(0x02FC, {0, colour & 0xFFFF, colour >> 16, 0}); }
    // As the first two objects: a brush and a null pen, for filled shapes without outline.
    WmfRecords& FillWith(int64_t colour) {
        return Brush(colour).Add(0x012D, {0}).Add(0x02FA, {5, 0, 0, 0, 0}).Add(0x012D, {1});
    }

    QByteArray Standard(bool withEnd = true) const {
        QByteArray bytes;
        Put16(bytes, 1);
        Put16(bytes, 9);
        Put16(bytes, 0x0300);
        Put32(bytes, (18 + records_.size() + 6) / 2);
        Put16(bytes, 8);
        Put32(bytes, 8);
        Put16(bytes, 0);
        bytes.append(records_);
        if (withEnd) {
            Put32(bytes, 3);
            Put16(bytes, 0);
        }
        return bytes;
    }

    QByteArray Placeable(int left, int top, int right, int bottom, int unitsPerInch) const {
        QByteArray bytes;
        Put32(bytes, 0x9AC6CDD7);
        for (int word : {0, left, top, right, bottom, unitsPerInch, 0, 0}) Put16(bytes, word);
        int checksum = 0;
        for (int i = 0; i < 20; i += 2) checksum ^= uchar(bytes[i]) | uchar(bytes[i + 1]) << 8;
        Put16(bytes, checksum);
        return bytes + Standard();
    }

private:
    QByteArray records_;
};

// Enhanced metafile records: type, size in bytes, 32-bit parameters.
class EmfRecords {
public:
    EmfRecords& Add(int type, std::initializer_list<int64_t> values) {
        Put32(records_, type);
        Put32(records_, 8 + 4 * int64_t(values.size()));
        for (int64_t value : values) Put32(records_, value);
        return *this;
    }
    // A record whose parameters are given as bytes (bitmaps, text, regions), padded to whole words.
    EmfRecords& Raw(int type, QByteArray parameters) {
        parameters.append(QByteArray((4 - parameters.size() % 4) % 4, '\0'));
        Put32(records_, type);
        Put32(records_, 8 + parameters.size());
        records_.append(parameters);
        return *this;
    }
    EmfRecords& FillWith(int64_t colour) { return Add(39, {1, 0, colour, 0}).Add(37, {1}).Add(37, {0x80000008}); }

    // A reference device of exactly 96 pixels per inch; frame in hundredths of a millimetre.
    QByteArray Bytes(int frameRight, int frameBottom, int boundsRight = 0, int boundsBottom = 0) const {
        QByteArray end;
        for (int value : {14, 20, 0, 16, 20}) Put32(end, value);
        QByteArray header;
        for (int value : {1, 88, 0, 0, boundsRight, boundsBottom, 0, 0, frameRight, frameBottom, 0x464D4520, 0x10000})
            Put32(header, value);
        Put32(header, 88 + records_.size() + end.size());
        Put32(header, 0);
        Put16(header, 16);
        Put16(header, 0);
        for (int value : {0, 0, 0, 960, 960, 254, 254}) Put32(header, value);
        return header + records_ + end;
    }

private:
    QByteArray records_;
};

// Little-endian 32-bit and 16-bit values as bytes, for record parameters that are not all words.
inline QByteArray Words32(std::initializer_list<int64_t> values) {
    QByteArray bytes;
    for (int64_t value : values) Put32(bytes, value);
    return bytes;
}

inline QByteArray Words16(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values) Put16(bytes, value);
    return bytes;
}

// A packed DIB: a 40-byte header and 24-bit rows stored bottom-up; pixels are given top row first.
inline QByteArray Dib24(int width, int height, std::initializer_list<QRgb> pixels) {
    QByteArray bytes = Words32({40, width, height}) + Words16({1, 24}) + Words32({0, 0, 0, 0, 0, 0});
    const std::vector<QRgb> all(pixels);
    const int stride = (width * 3 + 3) / 4 * 4;
    for (int row = height - 1; row >= 0; --row) {
        QByteArray line;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = all[size_t(row * width + x)];
            line.append(char(qBlue(pixel))).append(char(qGreen(pixel))).append(char(qRed(pixel)));
        }
        bytes.append(line.leftJustified(stride, '\0'));
    }
    return bytes;
}

inline QImage Drawn(const TMetafile& picture, QSize size) {
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    picture.Draw(painter, QRect(QPoint(0, 0), size));
    return canvas;
}

}  // namespace MetafileTesting
