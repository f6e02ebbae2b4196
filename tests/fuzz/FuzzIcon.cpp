// Feeds arbitrary bytes to the icon reader; only EInvalidGraphic, or EOutOfResources for a picture
// too large to hold, may come out, and an accepted icon has a size within the reader's limit.
#include "FuzzPictureReader.h"
#include "platform/pictures/Dib.h"
#include "platform/pictures/Icon.h"

namespace {

bool WithinTheLimit(const TIcon& icon, const QByteArray&) {
    const uint64_t pixels = uint64_t(icon.Width()) * uint64_t(icon.Height());
    return !icon.Empty() && pixels <= kMaxDibPixels && icon.Image().format() == QImage::Format_ARGB32;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzPictureReader<TIcon, EInvalidGraphic, EOutOfResources>(data, size, WithinTheLimit);
}
