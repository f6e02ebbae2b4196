// What the metafile player draws, record family by record family, on pictures of 96 x 96 pixels
// where one logical unit is one pixel.
#include "MetafileRecords.h"
#include "PictureTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace {

using namespace MetafileTesting;

// qRgb sets alpha to 255, so comparing a pixel with one of these also requires it to be opaque.
constexpr QRgb kRedPixel = qRgb(255, 0, 0), kGreenPixel = qRgb(0, 255, 0), kBluePixel = qRgb(0, 0, 255),
               kWhitePixel = qRgb(255, 255, 255), kBlackPixel = qRgb(0, 0, 0);
// Stock objects, marked by the top bit, which can be selected without being created. The values do
// not fit a 32-bit int, hence int64_t.
constexpr int64_t kNullPen = 0x80000008, kNullBrush = 0x80000005;

// Record types of enhanced metafiles.
// clang-format off
enum : int {
    // The types ending in 16 take points packed into one 32-bit word, x in the low half and y in
    // the high half.
    kPolyBezier16 = 85, kPolyBezierTo16 = 88, kMoveTo = 27, kLineTo = 54, kRectangle = 43, kEllipse = 42, kSelect = 37,
    kCreatePen = 38, kCreateBrush = 39, kSetPolyFillMode = 19, kSetRop2 = 20, kSetBkMode = 18, kSetBkColor = 25,
    kSetTextAlign = 22, kSaveDc = 33, kRestoreDc = 34, kArc = 45, kChord = 46, kPie = 47, kArcTo = 55, kAngleArc = 41,
    kSetArcDirection = 57, kBeginPath = 59, kEndPath = 60, kCloseFigure = 61, kFillPath = 62, kStrokeAndFillPath = 63,
    kStrokePath = 64, kSelectClipPath = 67, kAbortPath = 68, kOffsetClipRgn = 26, kExcludeClipRect = 29,
    kIntersectClipRect = 30, kExtSelectClipRgn = 75, kBitBlt = 76, kStretchBlt = 77, kSetDiBitsToDevice = 80,
    kStretchDiBits = 81, kFont = 82, kTextOutW = 84, kDibPatternBrush = 94, kExtCreatePen = 95, kAlphaBlend = 114,
    kTransparentBlt = 116, kGradientFill = 118,
};
// clang-format on

struct Probe {
    QPoint at;
    QRgb colour;
};

// An enhanced metafile's frame is measured in hundredths of a millimetre: 2540 is one inch, which
// is 96 pixels at 96 pixels an inch.
QImage DrawnEmf(const EmfRecords& records) {
    return Drawn(Loaded<TMetafile>(records.Bytes(2540, 2540)), QSize(96, 96));
}

void ExpectProbes(const QImage& image, const std::vector<Probe>& probes) {
    for (const Probe& probe : probes)
        EXPECT_EQ(image.pixel(probe.at), probe.colour) << probe.at.x() << "," << probe.at.y();
}

// Whether a pixel of that colour lies within radius of point: for thin curves, whose exact pixels
// anti-aliasing and rounding may move.
bool ColourNear(const QImage& image, QPoint point, QRgb colour, int radius = 2) {
    // Searches a square of 5 x 5 pixels at the default radius and skips what lies outside the
    // image. The colour must match exactly, so blended edge pixels do not count and the line needs
    // a solid core.
    for (int y = point.y() - radius; y <= point.y() + radius; ++y)
        for (int x = point.x() - radius; x <= point.x() + radius; ++x)
            if (image.rect().contains(x, y) && image.pixel(x, y) == colour) return true;
    return false;
}

// The smallest box around everything that is not pure white, faint anti-aliased edges included. A
// blank image gives an empty rectangle.
QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhitePixel) box |= QRect(x, y, 1, 1);
    return box;
}

// The bits of a float as a record word; 1.0 becomes 0x3F800000. Going through an unsigned type
// keeps the sign bit from spreading into the upper half.
int64_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }

// A red brush without outline (slots 1 and 2 hold a red brush and a blue pen four pixels wide).
EmfRecords RedShapesBlueOutlines() {
    EmfRecords records;
    // Creation records name their slot first. Slot 0 stands for the metafile itself, so numbering
    // starts at 1.
    records.Add(kCreateBrush, {1, 0, kRed, 0}).Add(kSelect, {1}).Add(kCreatePen, {2, 0, 4, 0, kBlue}).Add(kSelect, {2});
    return records;
}

struct DrawingCase {
    const char* name;
    EmfRecords records;
    std::vector<Probe> probes;
};

// Each case is loaded and drawn on its own, so no pen, brush or clip carries over to the next.
void ExpectCases(const std::vector<DrawingCase>& cases) {
    for (const DrawingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectProbes(DrawnEmf(c.records), c.probes);
    }
}

// Takes the records by value and returns the extended copy, so one starting set can serve several
// paint records. The four zeros are the bounds that the paint records carry.
EmfRecords Square(EmfRecords records, int paint) {
    return records.Add(kBeginPath, {}).Add(kRectangle, {20, 20, 76, 76}).Add(kEndPath, {}).Add(paint, {0, 0, 0, 0});
}

TEST(MetafileDrawing, PathsAreBuiltThenFilledStrokedOrClippedTo) {
    EmfRecords filled;
    // Only two sides are drawn; closing the figure adds the diagonal from (80, 80) back to (10,
    // 10). The probe (70, 20) lies above it and (20, 70) below.
    filled.FillWith(kRed).Add(kBeginPath, {}).Add(kMoveTo, {10, 10}).Add(kLineTo, {80, 10}).Add(kLineTo, {80, 80});
    filled.Add(kCloseFigure, {}).Add(kEndPath, {}).Add(kFillPath, {0, 0, 0, 0});
    EmfRecords unfilled;
    unfilled.FillWith(kRed).Add(kBeginPath, {}).Add(kRectangle, {0, 0, 96, 96}).Add(kEndPath, {});
    EmfRecords aborted;
    aborted.FillWith(kRed)
        .Add(kBeginPath, {})
        .Add(kRectangle, {0, 0, 96, 96})
        .Add(kAbortPath, {})
        .Add(kFillPath, {0, 0, 0, 0});
    // Both rectangles run the same way round, so the inner area is crossed twice: an even count
    // leaves it empty in mode 1 (alternate), a winding number of two fills it in mode 2.
    const auto nested = [](int fillMode) {
        EmfRecords records;
        records.FillWith(kRed).Add(kSetPolyFillMode, {fillMode}).Add(kBeginPath, {}).Add(kRectangle, {10, 10, 86, 86});
        return records.Add(kRectangle, {30, 30, 66, 66}).Add(kEndPath, {}).Add(kFillPath, {0, 0, 0, 0});
    };
    // The ellipse touches the left half of the picture on all sides. The probe (3, 3) lies inside
    // its box but outside its curve, so clipping to the box alone would fail.
    EmfRecords clipped;
    clipped.FillWith(kRed)
        .Add(kBeginPath, {})
        .Add(kEllipse, {0, 0, 48, 96})
        .Add(kEndPath, {})
        .Add(kSelectClipPath, {1});
    clipped.Add(kRectangle, {0, 0, 96, 96});
    // The curve begins at the current position (10, 80), since the record holds only the two
    // control points and the end. Its top is at (48, 27.5), just above the probe at (48, 30).
    EmfRecords curved;
    curved.FillWith(kRed)
        .Add(kBeginPath, {})
        .Add(kMoveTo, {10, 80})
        .Add(kPolyBezierTo16, {0, 0, 0, 0, 3, 10 | 10 << 16, 86 | 10 << 16, 86 | 80 << 16});
    curved.Add(kCloseFigure, {}).Add(kEndPath, {}).Add(kFillPath, {0, 0, 0, 0});
    // The outlined squares have their left edge at x 20 with a pen four wide, so the pixel (20,
    // 48) tells whether the outline was drawn and (48, 48) whether the inside was filled.
    ExpectCases({
        {"filled triangle", filled, {{{70, 20}, kRedPixel}, {{20, 70}, kWhitePixel}}},
        {"nothing drawn while building", unfilled, {{{48, 48}, kWhitePixel}}},
        {"aborted", aborted, {{{48, 48}, kWhitePixel}}},
        {"alternate fill leaves the hole", nested(1), {{{20, 20}, kRedPixel}, {{48, 48}, kWhitePixel}}},
        {"winding fill fills it", nested(2), {{{20, 20}, kRedPixel}, {{48, 48}, kRedPixel}}},
        {"stroked", Square(RedShapesBlueOutlines(), kStrokePath), {{{20, 48}, kBluePixel}, {{48, 48}, kWhitePixel}}},
        {"stroked and filled",
         Square(RedShapesBlueOutlines(), kStrokeAndFillPath),
         {{{20, 48}, kBluePixel}, {{48, 48}, kRedPixel}}},
        {"filled without outline",
         Square(RedShapesBlueOutlines(), kFillPath),
         {{{20, 48}, kRedPixel}, {{48, 48}, kRedPixel}}},
        {"clipped to the path", clipped, {{{24, 48}, kRedPixel}, {{70, 48}, kWhitePixel}, {{3, 3}, kWhitePixel}}},
        {"Bézier from the position", curved, {{{48, 30}, kRedPixel}, {{48, 90}, kWhitePixel}, {{12, 20}, kWhitePixel}}},
    });
}

TEST(MetafileDrawing, CurvesArcsChordsAndPiesFollowTheArcDirection) {
    // Selecting the null brush leaves only the blue outline, so a blue pixel can come from nothing
    // but the curve or its connecting lines.
    const auto outlines = [] {
        EmfRecords records = RedShapesBlueOutlines();
        return records.Add(kSelect, {kNullBrush});
    };
    // The circle has its centre at (48, 48) and radius 32. Counter-clockwise from the right ray to
    // the top ray is the upper right quarter, whose middle lies near (71, 25); clockwise gives the
    // other three quarters.
    const std::initializer_list<int64_t> quarter{16, 16, 80, 80, 80, 48, 48, 16};  // box, then right and top rays
    EmfRecords bezier = outlines();
    bezier.Add(kPolyBezier16, {0, 0, 0, 0, 4, 10 | 80 << 16, 10 | 10 << 16, 86 | 10 << 16, 86 | 80 << 16});
    EmfRecords counterClockwise = outlines();
    counterClockwise.Add(kArc, quarter);
    EmfRecords clockwise = outlines();
    // Direction 2 is clockwise; the other cases rely on the counter-clockwise default.
    clockwise.Add(kSetArcDirection, {2}).Add(kArc, quarter);
    EmfRecords pie = RedShapesBlueOutlines();
    // Without a pen only the filled area counts. The chord runs about 22.6 pixels from the centre:
    // (60, 36) at 17 is inside the pie but not the chord segment, while (68, 28) at 28 is inside
    // both.
    pie.Add(kSelect, {kNullPen}).Add(kPie, quarter);
    EmfRecords chord = RedShapesBlueOutlines();
    chord.Add(kSelect, {kNullPen}).Add(kChord, quarter);
    EmfRecords angleArc = outlines();
    // Centre (48, 48), radius 30, from 0 degrees through 90. A line first joins (10, 90) to the
    // arc's start at (78, 48) and passes (44, 69) on its way.
    angleArc.Add(kMoveTo, {10, 90}).Add(kAngleArc, {48, 48, 30, FloatBits(0), FloatBits(90)});
    EmfRecords arcTo = outlines();
    // The joining line to (80, 48) passes (45, 69). The last line has to start at the arc's end
    // (48, 16), and then passes (29, 13); any other position would miss that point.
    arcTo.Add(kMoveTo, {10, 90}).Add(kArcTo, quarter).Add(kLineTo, {10, 10});
    const struct {
        const char* name;
        EmfRecords records;
        std::vector<QPoint> blue, notBlue;
    } cases[] = {
        {"poly-Bézier", bezier, {{48, 27}, {11, 78}}, {{48, 60}}},
        {"arc counter-clockwise", counterClockwise, {{71, 25}}, {{25, 71}, {25, 25}}},
        {"arc clockwise", clockwise, {{25, 71}, {25, 25}}, {{71, 25}}},
        {"angle arc from the position", angleArc, {{44, 69}, {69, 27}}, {{27, 69}}},
        {"arc to, then on from its end", arcTo, {{45, 69}, {71, 25}, {29, 13}}, {{25, 71}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = DrawnEmf(c.records);
        for (const QPoint& point : c.blue)
            EXPECT_TRUE(ColourNear(image, point, kBluePixel)) << point.x() << "," << point.y();
        for (const QPoint& point : c.notBlue)
            EXPECT_FALSE(ColourNear(image, point, kBluePixel)) << point.x() << "," << point.y();
    }
    ExpectCases({
        {"pie", pie, {{{60, 36}, kRedPixel}, {{68, 28}, kRedPixel}, {{36, 60}, kWhitePixel}}},
        {"chord", chord, {{{60, 36}, kWhitePixel}, {{68, 28}, kRedPixel}, {{36, 60}, kWhitePixel}}},
    });
}

// Top row red and green, bottom row blue and white.
const QByteArray kFourColours = Dib24(2, 2, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)});
// A 24-bit bitmap has no palette, so the pixels follow the 40-byte header directly. These are
// initialised in the order they are defined and must stay below kFourColours.
const QByteArray kInfo = kFourColours.left(40), kBits = kFourColours.mid(40);

// StretchDIBits: bounds, destination, source, the bitmap's offsets and sizes, usage, raster
// operation, destination size, then the bitmap.
QByteArray StretchDiBits(int x, int y, int width, int height, const QByteArray& info, const QByteArray& bits,
                         int64_t rop = 0x00CC0020) {
    // Offsets count from the start of the record: 8 bytes of type and size, then 18 words of 4
    // bytes, put the header at 80 and, with its 40 bytes, the pixels at 120.
    return Words32(
               {0, 0, 0, 0, x, y, 0, 0, 2, 2, 80, info.size(), 80 + info.size(), bits.size(), 0, rop, width, height}) +
           info + bits;
}

// BitBlt, StretchBlt, AlphaBlend and TransparentBlt: destination, operation (or blend, or colour),
// source origin and transform, background, usage, offsets and sizes, source size, then the bitmap.
QByteArray Blt(int type, int x, int y, int width, int height, int64_t operation, const QByteArray& info,
               const QByteArray& bits) {
    // 8 bytes of record header and 23 words make 100; all types but BitBlt add two words for the
    // source size and so start their bitmap at 108. Adding a parameter means changing these
    // numbers too.
    const int64_t offset = type == kBitBlt ? 100 : 108;
    // The six values after the source origin are the source transform, here the identity with ones
    // at its first and fourth place. An empty info writes zero offsets, which means the record has
    // no source bitmap.
    QByteArray parameters = Words32({0,
                                     0,
                                     0,
                                     0,
                                     x,
                                     y,
                                     width,
                                     height,
                                     operation,
                                     0,
                                     0,
                                     FloatBits(1),
                                     0,
                                     0,
                                     FloatBits(1),
                                     0,
                                     0,
                                     0,
                                     0,
                                     info.isEmpty() ? 0 : offset,
                                     info.size(),
                                     info.isEmpty() ? 0 : offset + info.size(),
                                     bits.size()});
    if (type != kBitBlt) parameters += Words32({2, 2});
    return parameters + info + bits;
}

TEST(MetafileDrawing, EmbeddedBitmapsGoThroughTheDibReader) {
    // The destination spans 8 to 88 both ways, so each bitmap pixel becomes a 40 x 40 block, and
    // 28 and 68 are the middles of the blocks.
    const std::vector<Probe> quadrants{
        {{28, 28}, kRedPixel}, {{68, 28}, kGreenPixel}, {{28, 68}, kBluePixel}, {{68, 68}, kWhitePixel}};
    EmfRecords stretched, mirrored, stretchBlt, pattern, transparent, toDevice, damaged;
    stretched.Raw(kStretchDiBits, StretchDiBits(8, 8, 80, 80, kInfo, kBits));
    // Starts at the right edge and runs 80 pixels to the left, covering the same area with its
    // columns swapped.
    mirrored.Raw(kStretchDiBits, StretchDiBits(88, 8, -80, 80, kInfo, kBits));
    stretchBlt.Raw(kStretchBlt, Blt(kStretchBlt, 8, 8, 80, 80, 0x00CC0020, kInfo, kBits));
    // The operation is PATCOPY, which paints with the selected brush and needs no source.
    pattern.FillWith(kRed).Raw(kBitBlt, Blt(kBitBlt, 10, 10, 40, 40, 0x00F00021, {}, {}));
    // White is the transparent colour, so the lower right block keeps the blue painted before.
    transparent.FillWith(kBlue)
        .Add(kRectangle, {0, 0, 96, 96})
        .Raw(kTransparentBlt, Blt(kTransparentBlt, 8, 8, 80, 80, 0xFFFFFF, kInfo, kBits));
    // With 17 words behind the 8-byte record header the bitmap starts at 76. The last two words
    // are the first scan line and the number of lines.
    toDevice.Raw(kSetDiBitsToDevice,
                 Words32({0, 0, 0, 0, 10, 10, 0, 0, 2, 2, 76, kInfo.size(), 76 + kInfo.size(), kBits.size(), 0, 0, 2}) +
                     kInfo + kBits);
    // 3000 x 3000 pixels in a few run-length codes: beyond what a metafile's bitmaps may take together.
    EmfRecords huge;
    // Compression 1 is 8-bit run-length coding, so a few bytes can claim nine million pixels. The
    // green rectangle that follows shows that playing goes on after the bitmap has been left out.
    const QByteArray hugeInfo = Words32({40, 3000, 3000}) + Words16({1, 8}) + Words32({1, 4, 0, 0, 1, 0, 0x0000FF});
    huge.Raw(kStretchDiBits, StretchDiBits(0, 0, 96, 96, hugeInfo, QByteArray("\x00\x01\x00\x00", 4)))
        .FillWith(kGreen)
        .Add(kRectangle, {0, 0, 10, 10});
    QByteArray sevenBits = kInfo;
    // Byte 14 of the header is the low byte of the bit count, and no bitmap has 7 bits a pixel.
    sevenBits[14] = 7;
    damaged.Raw(kStretchDiBits, StretchDiBits(0, 0, 96, 96, sevenBits, kBits))
        .FillWith(kGreen)
        .Add(kRectangle, {0, 0, 10, 10});
    // Six words after the record header put the bitmap at 32. The 2 x 2 tile repeats from the
    // picture's origin, so (60, 60), with both coordinates even, shows the tile's first pixel.
    pattern.Raw(kDibPatternBrush, Words32({3, 0, 32, kInfo.size(), 32 + kInfo.size(), kBits.size()}) + kInfo + kBits);
    pattern.Add(kSelect, {3}).Add(kRectangle, {60, 60, 96, 96});
    ExpectCases({
        {"stretched, rows bottom-up", stretched, quadrants},
        {"mirrored by a negative width", mirrored, {{{28, 28}, kGreenPixel}, {{68, 28}, kRedPixel}}},
        {"stretched from a source bitmap", stretchBlt, quadrants},
        {"pattern blit without a source, pattern brush",
         pattern,
         {{{30, 30}, kRedPixel},
          {{60, 60}, kRedPixel},
          {{61, 60}, kGreenPixel},
          {{60, 61}, kBluePixel},
          {{63, 63}, kWhitePixel}}},
        {"transparent colour left out", transparent, {{{28, 28}, kRedPixel}, {{68, 68}, kBluePixel}}},
        {"one bitmap pixel to a device pixel",
         toDevice,
         {{{10, 10}, kRedPixel}, {{11, 11}, kWhitePixel}, {{12, 12}, kWhitePixel}}},
        {"a bitmap the reader refuses is left out", damaged, {{{5, 5}, kGreenPixel}, {{48, 48}, kWhitePixel}}},
        {"a bitmap beyond the budget is left out", huge, {{{5, 5}, kGreenPixel}, {{48, 48}, kWhitePixel}}},
    });
}

TEST(MetafileDrawing, AlphaBlendUsesPerPixelAndConstantAlpha) {
    // One pixel, premultiplied: red 128 at alpha 128, half-transparent red.
    const QByteArray info = Words32({40, 1, 1}) + Words16({1, 32}) + Words32({0, 0, 0, 0, 0, 0});
    // Pixel bytes are in the order blue, green, red, alpha. The length is given explicitly because
    // the data begins with zero bytes.
    const QByteArray halfRed("\x00\x00\x80\x80", 4);
    EmfRecords perPixel, constant;
    // The blend word holds, from its low byte up, operation, flags, constant alpha and format.
    // 0x01FF0000 is full constant alpha with per-pixel alpha; 0x00400000 is constant alpha 64
    // without it.
    perPixel.Raw(kAlphaBlend, Blt(kAlphaBlend, 0, 0, 96, 96, 0x01FF0000, info, halfRed));
    constant.Raw(kAlphaBlend, Blt(kAlphaBlend, 0, 0, 96, 96, 0x00400000, Dib24(1, 1, {qRgb(0, 0, 255)}).left(40),
                                  QByteArray("\xFF\x00\x00\x00", 4)));
    const QRgb blended = DrawnEmf(perPixel).pixel(48, 48);
    // Over white, premultiplied red gives 128 + 127 = 255, and green keeps 0 + 127 of the
    // background.
    EXPECT_EQ(qRed(blended), 255);
    EXPECT_NEAR(qGreen(blended), 127, 2);
    const QRgb faint = DrawnEmf(constant).pixel(48, 48);  // a quarter of blue
    // The background keeps 191 of 255 parts, as the bitmap is blended at 64 of 255.
    EXPECT_NEAR(qRed(faint), 191, 2);
    EXPECT_EQ(qBlue(faint), 255);
}

QByteArray Region(std::initializer_list<QRect> rectangles) {
    // A 32-byte header with its own size, the type, the number of rectangles, their size in bytes
    // and the bounds. Each rectangle then takes 16 bytes.
    QByteArray data = Words32({32, 1, int64_t(rectangles.size()), 16 * int64_t(rectangles.size()), 0, 0, 96, 96});
    // QRect's right and bottom are the last pixels inside, while a region stores the first ones
    // outside.
    for (const QRect& r : rectangles) data += Words32({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    return data;
}

TEST(MetafileDrawing, ClippingCombinesRectanglesRegionsAndIsSavedWithTheState) {
    EmfRecords saved;
    saved.FillWith(kRed).Add(kSaveDc, {}).Add(kIntersectClipRect, {0, 0, 48, 96}).Add(kRectangle, {0, 0, 96, 60});
    // -1 restores the state saved last. The first rectangle is still cut at x 48; the second,
    // drawn after the restore, reaches across the whole width.
    saved.Add(kRestoreDc, {-1}).Add(kRectangle, {0, 80, 96, 96});
    EmfRecords excluded;
    excluded.FillWith(kRed).Add(kExcludeClipRect, {30, 30, 66, 66}).Add(kRectangle, {0, 0, 96, 96});
    const QByteArray twoSquares = Region({QRect(0, 0, 40, 40), QRect(56, 56, 40, 40)});
    EmfRecords region;
    region.FillWith(kRed)
        .Raw(kExtSelectClipRgn, Words32({twoSquares.size(), 5}) + twoSquares)
        .Add(kRectangle, {0, 0, 96, 96});
    EmfRecords offset;
    offset.FillWith(kRed)
        .Raw(kExtSelectClipRgn, Words32({twoSquares.size(), 5}) + twoSquares)
        .Add(kOffsetClipRgn, {10, 0});
    offset.Add(kRectangle, {0, 0, 96, 96});
    EmfRecords reset;
    reset.FillWith(kRed)
        .Add(kIntersectClipRect, {0, 0, 10, 10})
        .Add(kExtSelectClipRgn, {0, 5})
        .Add(kRectangle, {0, 0, 96, 96});
    EmfRecords xored;
    xored.FillWith(kRed)
        .Add(kIntersectClipRect, {0, 0, 60, 96})
        .Raw(kExtSelectClipRgn, Words32({twoSquares.size(), 3}) + twoSquares);
    xored.Add(kRectangle, {0, 0, 96, 96});
    ExpectCases({
        {"restored after drawing", saved, {{{20, 30}, kRedPixel}, {{70, 30}, kWhitePixel}, {{70, 90}, kRedPixel}}},
        {"excluded rectangle", excluded, {{{48, 48}, kWhitePixel}, {{10, 10}, kRedPixel}}},
        {"region",
         region,
         {{{20, 20}, kRedPixel}, {{70, 70}, kRedPixel}, {{70, 20}, kWhitePixel}, {{48, 48}, kWhitePixel}}},
        {"region moved", offset, {{{5, 20}, kWhitePixel}, {{45, 20}, kRedPixel}}},
        {"region removed", reset, {{{70, 70}, kRedPixel}}},
        {"exclusive or",
         xored,
         {{{20, 20}, kWhitePixel}, {{20, 50}, kRedPixel}, {{58, 70}, kWhitePixel}, {{70, 70}, kRedPixel}}},
    });
}

// EXTCREATEFONTINDIRECTW into slot 5: height, width, escapement, orientation, weight, flags, a face.
QByteArray FontRecord(int height, int escapement) {
    QByteArray face = QStringLiteral("DejaVu Sans").toUtf8();
    QByteArray wide;
    // Widens each byte to UTF-16, which is right only for ASCII names. The face field takes 32
    // characters, so it is padded to 64 bytes.
    for (const char c : face) wide.append(c).append('\0');
    return Words32({5, height, 0, escapement, escapement, 400, 0, 0}) + wide.leftJustified(64, '\0');
}

// EMRTEXT with bounds, graphics mode and scales before it; advances after the characters.
QByteArray TextRecord(int x, int y, const QString& text, int64_t options, QRect box, std::vector<int> advances = {}) {
    // 8 bytes of record header and 17 words put the characters at 76.
    const int64_t stringAt = 8 + 68;
    // Characters are padded to whole 32-bit words: five take 10 bytes, padded to 12, so their
    // advances would start at 88. Offset 0 stands for no advances.
    const int64_t advancesAt = advances.empty() ? 0 : stringAt + (text.size() * 2 + 3) / 4 * 4;
    // A default QRect ends at -1, so adding one writes a box of four zeros.
    QByteArray record = Words32({0, 0, 0, 0, 1, FloatBits(1), FloatBits(1), x, y, text.size(), stringAt, options,
                                 box.left(), box.top(), box.right() + 1, box.bottom() + 1, advancesAt});
    QByteArray characters;
    for (const QChar c : text) characters += Words16({c.unicode()});
    record += characters.leftJustified(int((text.size() * 2 + 3) / 4 * 4), '\0');
    for (const int advance : advances) record += Words32({advance});
    return record;
}

TEST(MetafileDrawing, ClippingInsideAPictureNeverReachesOutsideItsBox) {
    const QByteArray corner = Region({QRect(56, 56, 40, 40)});
    EmfRecords moved;
    // The region spans 56 to 96 and is moved to 76 to 116, which is 20 beyond the picture's edge.
    moved.FillWith(kRed).Raw(kExtSelectClipRgn, Words32({corner.size(), 5}) + corner).Add(kOffsetClipRgn, {20, 20});
    moved.Add(kEllipse, {-20, -20, 140, 140});
    EmfRecords textBox;
    // Options 6 are opaque (2) and clipped (4), with a box reaching 50 units or more past the
    // picture on all sides.
    textBox.Add(kSetBkColor, {kGreen}).Raw(kTextOutW, TextRecord(10, 30, " ", 6, QRect(-50, -50, 200, 200)));
    for (const EmfRecords& records : {moved, textBox}) {
        QImage canvas(120, 120, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        const QRect box(10, 10, 96, 96);
        {
            // The painter's scope ends before the canvas is read.
            QPainter painter(&canvas);
            painter.setRenderHint(QPainter::Antialiasing);
            Loaded<TMetafile>(records.Bytes(2540, 2540)).Draw(painter, box);
        }
        // Canvas (100, 100) is picture (90, 90), which both pictures paint. Without this check a
        // picture that draws nothing would pass.
        EXPECT_NE(canvas.pixel(100, 100), kWhitePixel);
        int outside = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                outside += !box.contains(x, y) && canvas.pixel(x, y) != kWhitePixel;
        EXPECT_EQ(outside, 0);
    }
}

TEST(MetafileDrawing, TextKeepsItsBoxAdvancesAndEscapement) {
    const auto withFont = [](int escapement) {
        EmfRecords records;
        // Background mode 1 is transparent, so only opaque boxes fill behind the text; alignment
        // 24 puts the reference point on the baseline. Escapement counts tenths of a degree, so
        // 900 is a quarter turn.
        records.Raw(kFont, FontRecord(-24, escapement)).Add(kSelect, {5}).Add(kSetBkMode, {1}).Add(kSetTextAlign, {24});
        return records;
    };
    EmfRecords opaque = withFont(0);
    // A space leaves no ink, so all the green comes from the opaque box, which spans x 10 to 50
    // and y 10 to 30.
    opaque.Add(kSetBkColor, {kGreen}).Raw(kTextOutW, TextRecord(10, 30, " ", 2, QRect(10, 10, 40, 20)));
    EmfRecords plain = withFont(0), spread = withFont(0), upward = withFont(900), continued = withFont(0);
    plain.Raw(kTextOutW, TextRecord(10, 60, "II", 0, QRect()));
    // The first advance moves the second letter 60 units to the right, far beyond its natural
    // place.
    spread.Raw(kTextOutW, TextRecord(10, 60, "II", 0, QRect(), {60, 10}));
    upward.Raw(kTextOutW, TextRecord(40, 90, "IIIII", 0, QRect()));
    // Alignment 25 adds the flag that takes the start from the current position and moves it on
    // after the text, so the record's own (0, 0) does not count and the second string continues
    // the first.
    continued.Add(kSetTextAlign, {25}).Add(kMoveTo, {5, 60}).Raw(kTextOutW, TextRecord(0, 0, "II", 0, QRect()));
    continued.Raw(kTextOutW, TextRecord(0, 0, "II", 0, QRect()));
    const QImage opaqueImage = DrawnEmf(opaque);
    EXPECT_EQ(opaqueImage.pixel(30, 20), kGreenPixel);
    EXPECT_EQ(opaqueImage.pixel(60, 20), kWhitePixel);
    const QRect plainInk = InkBox(DrawnEmf(plain)), spreadInk = InkBox(DrawnEmf(spread)),
                upwardInk = InkBox(DrawnEmf(upward));
    ASSERT_FALSE(plainInk.isEmpty());
    EXPECT_LT(plainInk.width(), 30);
    EXPECT_GT(spreadInk.width(), 55);
    EXPECT_GT(upwardInk.height(), upwardInk.width() * 3 / 2);
    EXPECT_LT(upwardInk.right(), 41);  // the letters' tops face left, away from the reference point at x 40
    // Two strings in a row leave about twice the ink of one; plainInk.left() - 10 adds the empty
    // strip in front of the first letter, and the tolerance takes up the remaining spacing.
    EXPECT_NEAR(InkBox(DrawnEmf(continued)).width(), 2 * plainInk.width() + (plainInk.left() - 10), 6);
}

TEST(MetafileDrawing, PensBrushesAndRop2) {
    const auto lineWith = [](QByteArray pen) {
        EmfRecords records;
        // The line crosses the full width at y 48, the row in which gaps counts white pixels.
        records.Raw(kExtCreatePen, pen).Add(kSelect, {3}).Add(kMoveTo, {0, 48}).Add(kLineTo, {96, 48});
        return DrawnEmf(records);
    };
    // EXTCREATEPEN: no bitmap, style, width, brush style, colour, hatch, no style entries.
    // Geometric with flat ends: dashes three widths long, gaps one width.
    const QImage dashed = lineWith(Words32({3, 0, 0, 0, 0, 0x00010201, 4, 0, kBlue, 0, 0}));
    const QImage solid = lineWith(Words32({3, 0, 0, 0, 0, 0x00010000, 4, 0, kBlue, 0, 0}));
    // Style 7 takes its dash lengths from the two entries at the end: 20 on, 20 off. Hence pixel
    // 10 is blue, 30 is white, and about 40 of the 96 pixels stay white.
    const QImage userStyle = lineWith(Words32({3, 0, 0, 0, 0, 0x00010207, 4, 0, kBlue, 0, 2, 20, 20}));
    const auto gaps = [](const QImage& image) {
        int white = 0;
        for (int x = 0; x < 96; ++x) white += image.pixel(x, 48) == kWhitePixel;
        return white;
    };
    EXPECT_EQ(gaps(solid), 0);
    EXPECT_GT(gaps(dashed), 10);
    EXPECT_GT(gaps(userStyle), 30);
    EXPECT_EQ(userStyle.pixel(10, 48), kBluePixel);
    EXPECT_EQ(userStyle.pixel(30, 48), kWhitePixel);
    // A pen far wider than the picture covers it (and is drawn at once); a style of empty dashes is solid.
    EXPECT_EQ(lineWith(Words32({3, 0, 0, 0, 0, 0x00010000, 0x04000000, 0, kBlue, 0, 0})).pixel(48, 5), kBluePixel);
    EXPECT_EQ(gaps(lineWith(Words32({3, 0, 0, 0, 0, 0x00010207, 4, 0, kBlue, 0, 2, 0, 0}))), 0);

    const auto hatched = [](int backgroundMode) {
        EmfRecords records;
        // Brush style 2 is hatched, with hatch 0 for horizontal lines, so a vertical run of pixels
        // crosses them.
        records.Add(kCreateBrush, {1, 2, kBlue, 0}).Add(kSelect, {1}).Add(kSelect, {kNullPen}).Add(kSetBkColor, {kRed});
        records.Add(kSetBkMode, {backgroundMode}).Add(kRectangle, {0, 0, 96, 96});
        return DrawnEmf(records);
    };
    const QImage opaqueHatch = hatched(2), transparentHatch = hatched(1);
    const auto whiteAndBlue = [](const QImage& image) {
        std::pair<int, int> counts;
        // Sixteen rows of one column, enough to meet both hatch lines and the space between them.
        for (int y = 40; y < 56; ++y) {
            counts.first += image.pixel(48, y) == kWhitePixel;
            counts.second += image.pixel(48, y) == kBluePixel;
        }
        return counts;
    };
    EXPECT_GT(whiteAndBlue(transparentHatch).first, 8);
    EXPECT_GT(whiteAndBlue(transparentHatch).second, 0);
    EXPECT_EQ(whiteAndBlue(opaqueHatch).first, 0);
    // The background mode may change only the space between the lines, from white to red; the
    // number of blue pixels must stay the same.
    EXPECT_EQ(whiteAndBlue(opaqueHatch), std::make_pair(0, whiteAndBlue(transparentHatch).second));

    const auto withRop2 = [](int mode, int times) {
        EmfRecords records;
        records.FillWith(kRed).Add(kSetRop2, {mode});
        for (int i = 0; i < times; ++i) records.Add(kRectangle, {10, 10, 86, 86});
        return DrawnEmf(records).pixel(48, 48);
    };
    EXPECT_EQ(withRop2(13, 1), kRedPixel);   // R2_COPYPEN
    EXPECT_EQ(withRop2(6, 1), kBlackPixel);  // R2_NOT turns white black
    EXPECT_EQ(withRop2(7, 2), kWhitePixel);  // R2_XORPEN twice undoes itself
    // White exclusive-or red inverts only the red channel, which leaves cyan.
    EXPECT_EQ(withRop2(7, 1), qRgb(0, 255, 255));
    EXPECT_EQ(withRop2(11, 1), kWhitePixel);  // R2_NOP
}

// TRIVERTEX: x, y, then 16-bit red, green, blue, alpha.
TEST(MetafileDrawing, GradientFillsRectanglesAndTriangles) {
    const auto vertex = [](int x, int y, QRgb colour) {
        // Channels are 16 bits wide, so an 8-bit value goes into the high byte: red 255 becomes
        // 0xFF00. Red and green share one word, blue and alpha the next, with alpha left at 0.
        return Words32({x, y, int64_t(qRed(colour)) << 8 | int64_t(qGreen(colour)) << 24, int64_t(qBlue(colour)) << 8});
    };
    EmfRecords rectangle;
    // After the bounds come the number of vertices, the number of shapes and the mode: 0 blends
    // from left to right, 2 fills triangles. The closing words are vertex indices.
    rectangle.Raw(kGradientFill, Words32({0, 0, 0, 0, 2, 1, 0}) + vertex(0, 0, kRedPixel) + vertex(96, 96, kBluePixel) +
                                     Words32({0, 1}));
    EmfRecords triangle;
    triangle.Raw(kGradientFill, Words32({0, 0, 0, 0, 3, 1, 2}) + vertex(0, 0, kRedPixel) + vertex(96, 0, kGreenPixel) +
                                    vertex(0, 96, kBluePixel) + Words32({0, 1, 2}));
    const QImage across = DrawnEmf(rectangle);
    EXPECT_GT(qRed(across.pixel(2, 48)), 240);
    EXPECT_GT(qBlue(across.pixel(93, 48)), 240);
    EXPECT_NEAR(qRed(across.pixel(48, 48)), 128, 12);
    EXPECT_NEAR(qBlue(across.pixel(48, 48)), 128, 12);
    // A horizontal blend does not change down a column.
    EXPECT_EQ(across.pixel(48, 10), across.pixel(48, 80));
    const QImage corners = DrawnEmf(triangle);
    EXPECT_GT(qRed(corners.pixel(3, 3)), 200);
    EXPECT_GT(qGreen(corners.pixel(88, 3)), 200);
    EXPECT_GT(qBlue(corners.pixel(3, 88)), 200);
    // Lies beyond the long side, which runs from (96, 0) to (0, 96), so the triangle must not
    // reach it.
    EXPECT_EQ(corners.pixel(80, 80), kWhitePixel);
}

// Windows metafile records of the same families, on a placeable 96 x 96 picture.
QImage DrawnWmf(const WmfRecords& records) {
    return Drawn(Loaded<TMetafile>(records.Placeable(0, 0, 96, 96, 96)), QSize(96, 96));
}

TEST(MetafileDrawing, WindowsMetafileArcsRegionsBitmapsAndText) {
    // Windows metafiles store most parameters last to first, so a rectangle is bottom, right, top,
    // left.
    WmfRecords pie;
    pie.FillWith(kRed).Add(0x081A, {16, 48, 48, 80, 80, 80, 16, 16});  // end (top), start (right), box
    WmfRecords region;
    // A region of one scan from y 0 to 40 with the interval x 0 to 40.
    region.FillWith(kRed).Raw(0x06FF, Words16({0, 6, 0, 0, 30, 1, 0, 0, 0, 40, 40, 2, 0, 40, 0, 40, 2}));
    // Objects here get no slot number in the file but take the lowest free one, so the region has
    // to be the third object made to be selected as 2.
    region.Add(0x012C, {2}).Add(0x041B, {96, 96, 0, 0});
    WmfRecords stretched;
    // StretchDIB: operation, usage, source height, width, y, x, destination height, width, y, x, DIB.
    stretched.Raw(0x0F43, Words32({0x00CC0020}) + Words16({0, 2, 2, 0, 0, 80, 80, 8, 8}) + kFourColours);
    WmfRecords pattern;
    // The pattern brush takes slot 0 and the null pen (style 5) slot 1. As in the enhanced
    // metafile, the tile starts at the origin, so (60, 60) is its red pixel.
    pattern.Raw(0x0142, Words16({5, 0}) + kFourColours).Add(0x012D, {0}).Add(0x02FA, {5, 0, 0, 0, 0}).Add(0x012D, {1});
    pattern.Add(0x041B, {96, 96, 60, 60});
    WmfRecords clipped;
    clipped.FillWith(kRed).Add(0x0416, {96, 48, 0, 0}).Add(0x041B, {96, 96, 0, 0});
    ExpectProbes(DrawnWmf(pie), {{{60, 36}, kRedPixel}, {{36, 60}, kWhitePixel}});
    ExpectProbes(DrawnWmf(region), {{{20, 20}, kRedPixel}, {{60, 20}, kWhitePixel}, {{20, 60}, kWhitePixel}});
    ExpectProbes(DrawnWmf(stretched), {{{28, 28}, kRedPixel}, {{68, 28}, kGreenPixel}, {{28, 68}, kBluePixel}});
    ExpectProbes(DrawnWmf(pattern), {{{60, 60}, kRedPixel}, {{61, 60}, kGreenPixel}, {{60, 61}, kBluePixel}});
    ExpectProbes(DrawnWmf(clipped), {{{20, 20}, kRedPixel}, {{70, 20}, kWhitePixel}});

    const auto text = [](std::initializer_list<int> advances) {
        WmfRecords records;
        // Nine words of font attributes, then the face name with two characters a word, the first
        // in the low byte, and a closing zero.
        records.Add(0x02FB, {-24, 0, 0, 0, 400, 0, 0, 0, 0, 'D' | 'e' << 8, 'j' | 'a' << 8, 'V' | 'u' << 8, 0});
        records.Add(0x012D, {0}).Add(0x0102, {1}).Add(0x012E, {24});
        // y, x, length, options, "II", then the advances.
        records.Raw(0x0A32, Words16({60, 10, 2, 0}) + QByteArray("II") + Words16(advances));
        return InkBox(DrawnWmf(records));
    };
    // Both texts use the same font, so the extra width can come only from the advance of 60.
    EXPECT_GT(text({60, 10}).width(), text({}).width() + 40);
}

TEST(MetafileDrawing, StandardWindowsMetafileSizeFollowsItsMapping) {
    const struct {
        const char* name;
        int mapMode;
        int width, height;
        QSize pixels;
    } cases[] = {
        {"pixels", 1, 200, 100, {200, 100}},
        {"tenths of a millimetre at 96 pixels an inch", 2, 254, -127, {96, 48}},
        {"fine units shrink to 1024 pixels", 8, 14400, 7200, {1024, 512}},
    };
    for (const auto& c : cases) {
        WmfRecords records;
        records.Add(0x0103, {c.mapMode}).Add(0x020C, {c.height, c.width});
        const TMetafile picture = Loaded<TMetafile>(records.Standard());
        EXPECT_EQ(QSize(picture.Width(), picture.Height()), c.pixels) << c.name;
    }
    // Without a window extent there is nothing to take a size from, and the picture reports 0 x 0.
    const TMetafile withoutWindow = Loaded<TMetafile>(WmfRecords().Standard());
    EXPECT_EQ(QSize(withoutWindow.Width(), withoutWindow.Height()), QSize(0, 0));
}

}  // namespace
