#pragma once

#include "platform/base/Exceptions.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <iosfwd>

class TGraphic;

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

// The bytes a picture writes to a stream.
QByteArray Saved(const TGraphic& graphic);

// The message of the exception of type E that action throws, or a note saying what happened instead.
template <class E>
QString MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const E& error) {
        return error.Message();
    } catch (const std::exception& other) {
        return QStringLiteral("another error: %1").arg(QString::fromUtf8(other.what()));
    }
    return QStringLiteral("no error");
}

// Largest difference of one colour channel (alpha included) between two pictures of the same size;
// 256 when the sizes differ. Fully transparent pixels are alike whatever colour they carry.
int LargestChannelDifference(const QImage& first, const QImage& second);

// A picture encoded by Qt's own writer of the given format ("PNG", "BMP"); JPEG ("JPG") by libjpeg.
QByteArray Encoded(const QImage& image, const char* format);

// Reads bytes with Qt's own reader of the given format ("JPG", "GIF", "BMP"); a null image where this
// Qt has no reader for it (the Windows build reads JPEG through libjpeg alone).
QImage QtDecoded(const QByteArray& bytes, const char* format);

// A picture whose pixels all differ from their neighbours, so swapped channels, rows or columns show.
QImage Gradient(int width, int height);
