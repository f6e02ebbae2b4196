#pragma once

#include "platform/base/Exceptions.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <iosfwd>

// Lets test failures show texts as text.
void PrintTo(const QString& text, std::ostream* out);

// Loads a picture of type Format from bytes, as the picture registry does from a stream.
template <class Format>
void LoadInto(Format& picture, const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    picture.LoadFromStream(buffer);
}

template <class Format>
Format Loaded(const QByteArray& bytes) {
    Format picture;
    LoadInto(picture, bytes);
    return picture;
}

// The message of the EInvalidGraphic that action throws, or a note saying what happened instead.
QString InvalidGraphicMessage(const std::function<void()>& action);

// Largest difference of one colour channel between two pictures of the same size; 256 when the
// sizes differ. Compared premultiplied: a transparent pixel differs from an opaque one, but all
// transparent pixels are alike whatever colour they carry.
int LargestChannelDifference(const QImage& first, const QImage& second);

// Reads bytes with Qt's own reader of the given format ("JPG", "GIF").
QImage QtDecoded(const QByteArray& bytes, const char* format);

// A picture whose pixels all differ from their neighbours, so swapped channels, rows or columns show.
QImage Gradient(int width, int height);
