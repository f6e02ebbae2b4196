#pragma once
// The shape of a picture reader's fuzz target: arbitrary bytes go to Picture::LoadFromBytes, from
// which only the Rejections (what the reader throws for bytes it cannot accept) may come out; any
// other exception escapes and libFuzzer reports it. A picture the reader accepts must keep the
// target's invariant, or the target aborts and libFuzzer keeps the input as a finding.
#include "platform/base/Exceptions.h"

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

// Whether picture, just read from bytes, is what the reader promises.
template <class Picture>
using PictureInvariant = bool (*)(const Picture& picture, const QByteArray& bytes);

template <class Picture, class... Rejections>
int FuzzPictureReader(const std::uint8_t* data, std::size_t size, PictureInvariant<Picture> holds) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Picture picture;
    try {
        picture.LoadFromBytes(bytes);
    } catch (const std::exception& error) {
        if ((... || (dynamic_cast<const Rejections*>(&error) != nullptr))) return 0;
        throw;
    }
    if (!holds(picture, bytes)) std::abort();
    return 0;
}

// A raster picture converts to an image of its own size.
template <class Picture>
bool ConvertsAtItsOwnSize(const Picture& picture, const QByteArray&) {
    const QImage image = picture.ToImage();
    return image.width() == picture.Width() && image.height() == picture.Height();
}
