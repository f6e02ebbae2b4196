// Feeds arbitrary bytes to the JPEG reader; only EInvalidGraphic may come out, and a picture it
// accepts converts to an image of its own size.
#include "platform/base/Exceptions.h"
#include "platform/pictures/JPEGImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TJPEGImage picture;
    try {
        picture.LoadFromBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    const QImage image = picture.ToImage();
    if (image.width() != picture.Width() || image.height() != picture.Height()) std::abort();
    return 0;
}
