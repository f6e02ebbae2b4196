#pragma once

#include <QImage>

#include <cstdint>
#include <span>

// Bitmaps stored inside metafile records, read by our DIB reader with all its checks.
namespace MetafileBitmap {

enum class Alpha {
    kIgnore,         // 32-bit pixels are opaque, whatever their fourth byte holds
    kPremultiplied,  // AlphaBlend with per-pixel alpha: the fourth byte is alpha, colours are premultiplied
};

// Pixels that all the bitmaps of one metafile may have together: 2048 x 2048. Each is recorded
// (compressed) in the metafile's drawing, so a few run-length codes claiming a huge bitmap would
// otherwise cost seconds; bitmaps beyond the budget are left out, as a blit Windows cannot make.
inline constexpr uint64_t kMaxMetafileBitmapPixels = uint64_t(1) << 22;

// Shares the pixel budget among all the bitmaps of a metafile.
class Budget {
public:
    // Whether a bitmap of that many pixels still fits; if so, it is counted.
    bool Take(uint64_t pixels);

private:
    uint64_t used_ = 0;
};

// The picture from a BITMAPINFO (header and colour table) and its pixel bits. A null image when
// the budget is spent or the picture is too large to hold; MalformedBytes for damaged data.
// bottomUp, when given, tells whether the rows are stored bottom row first.
QImage Read(std::span<const uint8_t> info, std::span<const uint8_t> bits, Alpha alpha, Budget& budget,
            bool* bottomUp = nullptr);

// A packed DIB as Windows metafile records hold it: the BITMAPINFO, then the bits.
QImage ReadPacked(std::span<const uint8_t> dib, Budget& budget, bool* bottomUp = nullptr);

// Pixels of that colour become transparent, as TransparentBlt leaves them out.
QImage WithoutColour(const QImage& image, QRgb transparent);

}  // namespace MetafileBitmap
