// Feeds arbitrary bytes to the bitmap reader; only EInvalidGraphic, or EOutOfResources for a picture
// too large to hold, may come out, and whatever it accepts must survive being written and read back
// pixel for pixel (checked up to 4 M pixels: a 100-byte run-length file may rightly hold a picture of
// hundreds of millions, and writing and comparing those would leave no time for fuzzing).
#include "platform/base/Exceptions.h"
#include "platform/pictures/Bitmap.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr long long kLargestRoundTrip = 1LL << 22;

bool SameColours(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TBitmap bitmap;
    try {
        bitmap.LoadFromBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EInvalidGraphic&) {
        return 0;
    } catch (const EOutOfResources&) {
        return 0;
    }
    if (static_cast<long long>(bitmap.Width()) * bitmap.Height() > kLargestRoundTrip) return 0;
    QByteArray written;
    QBuffer stream(&written);
    stream.open(QIODevice::WriteOnly);
    bitmap.SaveToStream(stream);
    TBitmap reread;
    reread.LoadFromBytes(written);
    if (!SameColours(bitmap.Image(), reread.Image())) std::abort();
    return 0;
}
