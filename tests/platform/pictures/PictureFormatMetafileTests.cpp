/*
 * Builds small WMF and EMF streams record by record in memory, loads them into a TMetafile and
 * checks the resulting pixel size and the colours of chosen pixels in a drawing. The WmfRecords
 * and EmfRecords builders collect records in call order, and Placeable, Standard or Bytes then
 * turns them into loadable data. Order matters because origin, extent, brush and transform records
 * affect the shapes added after them. Damaged data goes through MetafileError, which keeps just
 * the message of the refusal.
 */
#include "MetafileRecords.h"
#include "PictureTestSupport.h"
#include "platform/pictures/Metafile.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace {

using namespace MetafileTesting;

QString MetafileError(const QByteArray& bytes) {
    return MessageOf<EInvalidGraphic>([&] { Loaded<TMetafile>(bytes); });
}

// Pixels are units * 96 / unitsPerInch, rounded to nearest: 25 units at 576 per inch give 4.17, so
// 4, and 10 units give 1.67, so 2. No drawing record is added, so the size can come from the
// header alone.
TEST(Metafile, PlaceableSizeComesFromItsBoundingBoxAt96Dpi) {
    const struct {
        int right, bottom, unitsPerInch;
        QSize pixels;
    } cases[] = {
        {1440, 720, 1440, {96, 48}}, {1000, 500, 1000, {96, 48}}, {100, 30, 96, {100, 30}}, {25, 10, 576, {4, 2}}};
    for (const auto& c : cases) {
        const TMetafile picture = Loaded<TMetafile>(WmfRecords().Placeable(0, 0, c.right, c.bottom, c.unitsPerInch));
        EXPECT_EQ(QSize(picture.Width(), picture.Height()), c.pixels) << c.right << "/" << c.unitsPerInch;
        EXPECT_FALSE(picture.Enhanced());
    }
}

TEST(Metafile, PlaceableFrameFillsTheTarget) {
    WmfRecords records;
    // Vertical values come before horizontal ones in these records: the extent is 1440 wide and
    // 720 high, and the rectangle ends at x 720, y 360. It therefore covers the top left quarter
    // at either target size.
    records.Add(0x020B, {0, 0}).Add(0x020C, {720, 1440}).FillWith(kRed).Add(0x041B, {360, 720, 0, 0});
    const TMetafile picture = Loaded<TMetafile>(records.Placeable(0, 0, 1440, 720, 1440));
    for (const QSize size : {QSize(96, 48), QSize(192, 96)}) {
        const QImage image = Drawn(picture, size);
        EXPECT_EQ(image.pixel(size.width() / 4, size.height() / 4), qRgb(255, 0, 0)) << size.width();
        EXPECT_EQ(image.pixel(size.width() * 3 / 4, size.height() / 4), qRgb(255, 255, 255)) << size.width();
        EXPECT_EQ(image.pixel(size.width() / 4, size.height() * 3 / 4), qRgb(255, 255, 255)) << size.width();
    }
}

TEST(Metafile, StandardWmfTakesItsSizeFromTheWindow) {
    WmfRecords records;
    // The window starts at x -20, y -10 and the ellipse spans it exactly. Ignoring the negative
    // origin would shift the shape up and left, and the probe at (95, 25) would turn white.
    records.Add(0x020B, {-10, -20}).Add(0x020C, {50, 100}).FillWith(kGreen).Add(0x0418, {40, 80, -10, -20});
    const TMetafile picture = Loaded<TMetafile>(records.Standard());
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(100, 50));
    const QImage image = Drawn(picture, QSize(100, 50));
    EXPECT_EQ(image.pixel(50, 25), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(95, 25), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
}

TEST(Metafile, WmfObjectTakesTheLowestFreeSlot) {
    WmfRecords records;
    records.Add(0x020C, {10, 10})
        .Brush(kRed)
        .Brush(kBlue)
        .Add(0x01F0, {0})
        .Brush(kGreen)
        .Add(0x012D, {0})
        .Add(0x041B, {10, 10, 0, 0});
    const QImage image = Drawn(Loaded<TMetafile>(records.Standard()), QSize(10, 10));
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 255, 0));
}

TEST(Metafile, WmfPolygonsAndText) {
    WmfRecords records;
    // The triangle is (0,0), (60,0), (0,60). The probe (55, 20) lies inside its bounding box but
    // beyond the slanted edge, since 55 + 20 exceeds 60.
    records.Add(0x020C, {100, 100}).FillWith(kBlue).Add(0x0324, {3, 0, 0, 60, 0, 0, 60});
    // The face name is packed two characters to a word, low byte first. The font is selected as
    // slot 2 below, which relies on FillWith having used slots 0 and 1.
    records.Add(0x02FB, {-40, 0, 0, 0, 700, 0, 204 << 8, 0, 0, 'A' | 'r' << 8, 'i' | 'a' << 8, 'l'});
    records.Add(0x012D, {2}).Add(0x0102, {1}).Add(0x012E, {0}).Add(0x0521, {1, 0xC6, 50, 50});  // "Ж" in code page 1251
    const QImage image = Drawn(Loaded<TMetafile>(records.Standard()), QSize(100, 100));
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(55, 20), qRgb(255, 255, 255));
    int dark = 0;
    for (int y = 50; y < 95; ++y) {
        for (int x = 50; x < 95; ++x) dark += qGray(image.pixel(x, y)) < 128;
    }
    // Counting dark pixels over a 45 by 45 area avoids depending on the exact outline of the
    // glyph, which varies with the installed fonts.
    EXPECT_GT(dark, 20);
}

// The frame is in hundredths of a millimetre, so 2540 by 1270 is 1 by 0.5 inch, or 96 by 48
// pixels. Bounds include their last pixel, so 0 to 95 is also 96 wide.
TEST(Metafile, EnhancedSizeAndMapping) {
    EmfRecords plain;
    plain.FillWith(kRed).Add(43, {0, 0, 48, 24});
    EmfRecords anisotropic;
    // A 10 by 10 window is stretched over a 96 by 48 viewport, so x from 5 to 10 becomes 48 to 96
    // and the left half stays white.
    anisotropic.Add(17, {8}).Add(9, {10, 10}).Add(11, {96, 48}).FillWith(kRed).Add(43, {5, 0, 10, 10});
    EmfRecords world;
    // Scaled by 2, then a shift by 12 multiplied on the left: it applies before the scaling.
    world.Add(35, {0x40000000, 0, 0, 0x40000000, 0, 0}).Add(36, {0x3F800000, 0, 0, 0x3F800000, 0x41400000, 0, 2});
    // With the shift first, x becomes (x + 12) * 2 and the square covers 24 to 48. In the opposite
    // order it would cover 12 to 36 and both probes would fail.
    world.FillWith(kRed).Add(43, {0, 0, 12, 12});
    const struct {
        const char* name;
        QByteArray bytes;
        QPoint red, white;
    } cases[] = {
        {"device pixels", plain.Bytes(2540, 1270), {10, 10}, {70, 10}},
        {"window onto viewport", anisotropic.Bytes(2540, 1270), {70, 24}, {20, 24}},
        {"world transform", world.Bytes(2540, 1270), {36, 12}, {12, 12}},
        {"bounds when the frame is empty", plain.Bytes(0, 0, 95, 47), {10, 10}, {70, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TMetafile picture = Loaded<TMetafile>(c.bytes);
        EXPECT_TRUE(picture.Enhanced());
        // The probes below assume this size, so a mismatch ends the test, including the cases
        // still to come.
        ASSERT_EQ(QSize(picture.Width(), picture.Height()), QSize(96, 48));
        const QImage image = Drawn(picture, QSize(96, 48));
        EXPECT_EQ(image.pixel(c.red), qRgb(255, 0, 0));
        EXPECT_EQ(image.pixel(c.white), qRgb(255, 255, 255));
    }
}

TEST(Metafile, EnhancedPolygons) {
    EmfRecords records;
    // Each point is one 32-bit value with x in the low half and y in the high half.
    records.FillWith(kBlue).Add(86, {0, 0, 0, 0, 3, 0 | 0 << 16, 96 | 0 << 16, 0 | 48 << 16});
    records.Add(91, {0, 0, 0, 0, 2, 8, 4, 4, 60 | 30 << 16, 90 | 30 << 16, 90 | 45 << 16, 60 | 45 << 16, 70 | 33 << 16,
                     80 | 33 << 16, 80 | 42 << 16, 70 | 42 << 16});
    const QImage image = Drawn(Loaded<TMetafile>(records.Bytes(2540, 1270)), QSize(96, 48));
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 255));
    // This point lies outside the first triangle, so its blue can come only from the ring between
    // the two rectangles.
    EXPECT_EQ(image.pixel(62, 32), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(75, 37), qRgb(255, 255, 255));  // the hole of the even-odd pair
    EXPECT_EQ(image.pixel(80, 10), qRgb(255, 255, 255));
}

// Works on its own copy, so one intact metafile can serve several cases. The replacement must fit
// within the array. Values are int because 0xFF in a braced list of signed char would be a
// narrowing error.
QByteArray Damaged(QByteArray bytes, qsizetype at, std::initializer_list<int> replacement) {
    for (int value : replacement) bytes[at++] = char(value);
    return bytes;
}

// Each case breaks one thing, and nothing here is drawn, so even the point count of a polygon has
// to be checked while loading. In the enhanced data the rectangle record starts at 88 with its
// size at 92; its 24 bytes put the end record at 112.
TEST(Metafile, RefusesDamagedMetafiles) {
    WmfRecords shapes;
    shapes.Add(0x020C, {10, 10}).Add(0x041B, {10, 10, 0, 0});
    const QByteArray placeable = shapes.Placeable(0, 0, 10, 10, 96);
    const QByteArray standard = shapes.Standard();
    const QByteArray enhanced = EmfRecords().Add(43, {0, 0, 5, 5}).Bytes(2540, 1270);
    WmfRecords shortPolygon;
    // Claims 20 points but carries the coordinates of two.
    shortPolygon.Add(0x0324, {20, 0, 0, 1, 1});
    EmfRecords shortEnhancedPolygon;
    shortEnhancedPolygon.Add(86, {0, 0, 0, 0, 1000, 0});
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("not a metafile at all")},
        {"placeable checksum", Damaged(placeable, 20, {0, 0})},
        {"placeable without units per inch", WmfRecords().Placeable(0, 0, 10, 10, 0)},
        {"header size", Damaged(standard, 2, {8})},
        {"header version", Damaged(standard, 4, {0, 2})},
        {"record shorter than its header", Damaged(standard, 18, {2, 0, 0, 0})},
        {"record past the end", Damaged(standard, 18, {0xFF, 0, 0, 0})},
        {"no end record", shapes.Standard(false)},
        {"truncated", placeable.left(placeable.size() - 4)},
        {"polygon beyond its record", shortPolygon.Standard()},
        {"enhanced signature", Damaged(enhanced, 40, {'X'})},
        {"enhanced size beyond the data", Damaged(enhanced, 48, {0, 1})},
        {"enhanced header too small", Damaged(enhanced, 4, {84})},
        {"enhanced record size not whole words", Damaged(enhanced, 92, {26})},
        {"enhanced record shorter than its header", Damaged(enhanced, 92, {4})},
        {"enhanced without end record", Damaged(enhanced, 112, {1})},
        {"enhanced polygon beyond its record", shortEnhancedPolygon.Bytes(2540, 1270)},
        {"enhanced frame beyond any picture", Damaged(enhanced, 32, {0xFF, 0xFF, 0xFF, 0x7F})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MetafileError(c.bytes), QStringLiteral("Metafile is not valid"));
    }
}

TEST(Metafile, IsNoBitmap) {
    TMetafile picture;
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(picture.ClassName(), QStringLiteral("TMetafile"));
    EXPECT_FALSE(picture.CanConvertToBitmap());
}

}  // namespace
