// Feeds arbitrary bytes to the icon reader; only EInvalidGraphic, or EOutOfResources for a picture
// too large to hold, may come out, and an accepted icon has a size within the reader's limit.
#include "platform/base/Exceptions.h"
#include "platform/pictures/Dib.h"
#include "platform/pictures/Icon.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TIcon icon;
    try {
        icon.LoadFromBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EInvalidGraphic&) {
        return 0;
    } catch (const EOutOfResources&) {
        return 0;
    }
    const uint64_t pixels = uint64_t(icon.Width()) * uint64_t(icon.Height());
    if (icon.Empty() || pixels > kMaxDibPixels || icon.Image().format() != QImage::Format_ARGB32) std::abort();
    return 0;
}
