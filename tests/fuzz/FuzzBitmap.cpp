// Feeds arbitrary bytes to the bitmap reader; only EInvalidGraphic, or EOutOfResources for a picture
// too large to hold, may come out, and whatever it accepts must survive being written and read back
// pixel for pixel (checked up to 4 M pixels: a 100-byte run-length file may rightly hold a picture of
// hundreds of millions, and writing and comparing those would leave no time for fuzzing).
#include "FuzzPictureReader.h"
#include "platform/pictures/Bitmap.h"

#include <QBuffer>

namespace {

constexpr long long kLargestRoundTrip = 1LL << 22;

bool SameColours(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
    return true;
}

bool SurvivesWritingAndReading(const TBitmap& bitmap, const QByteArray&) {
    if (static_cast<long long>(bitmap.Width()) * bitmap.Height() > kLargestRoundTrip) return true;
    QByteArray written;
    QBuffer stream(&written);
    stream.open(QIODevice::WriteOnly);
    bitmap.SaveToStream(stream);
    TBitmap reread;
    reread.LoadFromBytes(written);
    return SameColours(bitmap.Image(), reread.Image());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzPictureReader<TBitmap, EInvalidGraphic, EOutOfResources>(data, size, SurvivesWritingAndReading);
}
