/*
 * Builds small Windows metafiles in memory, loads them into TMetafile and checks the size, the
 * drawn pixels or the error. WmfRecords and EmfRecords collect records through chained calls;
 * Standard, Placeable or Bytes then puts a header before them and normally an end record after
 * them. Drawn paints the loaded picture on a white canvas, and the tests sample pixels chosen so
 * that a wrong origin, scale or object shows as a wrong colour. The refusal test damages valid
 * files at fixed offsets, so it depends on the byte layout that the builders write.
 */
#include "PictureTestSupport.h"
#include "platform/pictures/Metafile.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace {

// Low byte first. Negative coordinates come out as two's complement: -10 gives F6 FF.
void Put16(QByteArray& bytes, int value) {
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8 & 0xFF));
}

// Takes 64 bits so that values beyond the range of int, such as 0x80000008, pass through
// unchanged; the low word goes first.
void Put32(QByteArray& bytes, int64_t value) {
    Put16(bytes, int(value & 0xFFFF));
    Put16(bytes, int(value >> 16 & 0xFFFF));
}

// A COLORREF keeps red in its lowest byte, where qRgb keeps blue.
constexpr int64_t kRed = 0x0000FF;
constexpr int64_t kGreen = 0x00FF00;
constexpr int64_t kBlue = 0xFF0000;

// Windows metafile records: a size in words, a function, 16-bit parameters (a COLORREF takes two).
class WmfRecords {
public:
    WmfRecords& Add(int function, std::initializer_list<int64_t> words) {
        // The size counts words and includes the record's own header: two words of size and one of
        // function, hence the 3.
        Put32(records_, 3 + int64_t(words.size()));
        Put16(records_, function);
        for (int64_t word : words) Put16(records_, int(word));
        return *this;
    }
    WmfRecords& Raw(const QByteArray& record) {
        records_.append(record);
        return *this;
    }
    // The colour is split into its low and high words: kBlue, 0xFF0000, becomes 0 and 0xFF.
    WmfRecords& Brush(int64_t colour) { return Add(0x02FC, {0, colour & 0xFFFF, colour >> 16, 0}); }
    // As the first two objects: a brush and a null pen, for filled shapes without outline.
    WmfRecords& FillWith(int64_t colour) { return Brush(colour).Add(0x012D, {0}).Add(0x02FA, {5, 0, 0, 0, 0}).Add(0x012D, {1}); }

    // The size field counts words: 18 bytes of header, the records and 6 bytes of end record.
    // Without the end record it stays the same, so the file then promises more than it holds.
    QByteArray Standard(bool withEnd = true) const {
        QByteArray bytes;
        Put16(bytes, 1);
        Put16(bytes, 9);
        Put16(bytes, 0x0300);
        Put32(bytes, (18 + records_.size() + 6) / 2);
        Put16(bytes, 8);
        Put32(bytes, 8);
        Put16(bytes, 0);
        bytes.append(records_);
        if (withEnd) {
            Put32(bytes, 3);
            Put16(bytes, 0);
        }
        return bytes;
    }

    // Puts a 22-byte header before the standard file. Its last word is the XOR of the ten words
    // before it, so it can only be computed once those are written.
    QByteArray Placeable(int left, int top, int right, int bottom, int unitsPerInch) const {
        QByteArray bytes;
        Put32(bytes, 0x9AC6CDD7);
        for (int word : {0, left, top, right, bottom, unitsPerInch, 0, 0}) Put16(bytes, word);
        int checksum = 0;
        for (int i = 0; i < 20; i += 2) checksum ^= uchar(bytes[i]) | uchar(bytes[i + 1]) << 8;
        Put16(bytes, checksum);
        return bytes + Standard();
    }

private:
    QByteArray records_;
};

// Enhanced metafile records: type, size in bytes, 32-bit parameters.
class EmfRecords {
public:
    EmfRecords& Add(int type, std::initializer_list<int64_t> values) {
        Put32(records_, type);
        // The size is in bytes here, not words; 8 of them are the type and the size itself.
        Put32(records_, 8 + 4 * int64_t(values.size()));
        for (int64_t value : values) Put32(records_, value);
        return *this;
    }
    // The brush gets handle 1 because handle 0 is reserved for the metafile itself; 0x80000008
    // selects the stock null pen, so shapes have no outline.
    EmfRecords& FillWith(int64_t colour) {
        return Add(39, {1, 0, colour, 0}).Add(37, {1}).Add(37, {0x80000008});
    }

    // A reference device of exactly 96 pixels per inch; frame in hundredths of a millimetre.
    QByteArray Bytes(int frameRight, int frameBottom, int boundsRight = 0, int boundsBottom = 0) const {
        // Built before the header, which has to state the total size in bytes.
        QByteArray end;
        for (int value : {14, 20, 0, 16, 20}) Put32(end, value);
        QByteArray header;
        for (int value : {1, 88, 0, 0, boundsRight, boundsBottom, 0, 0, frameRight, frameBottom, 0x464D4520, 0x10000})
            Put32(header, value);
        Put32(header, 88 + records_.size() + end.size());
        Put32(header, 0);
        Put16(header, 4);
        Put16(header, 0);
        // The device measures 960 pixels over 254 mm, so a frame of 2540 by 1270 hundredths of a
        // millimetre is 96 by 48 pixels.
        for (int value : {0, 0, 0, 960, 960, 254, 254}) Put32(header, value);
        return header + records_ + end;
    }

private:
    QByteArray records_;
};

QImage Drawn(const TMetafile& picture, QSize size) {
    QImage canvas(size, QImage::Format_RGB32);
    // A new QImage is uninitialised; the fill gives pixels that no record touches a known colour.
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    picture.Draw(painter, QRect(QPoint(0, 0), size));
    return canvas;
}

QString MetafileError(const QByteArray& bytes) {
    return MessageOf<EInvalidGraphic>([&] { Loaded<TMetafile>(bytes); });
}

TEST(Metafile, PlaceableSizeComesFromItsBoundingBoxAt96Dpi) {
    // Pixels are units * 96 / units per inch, rounded to the nearest: at 576 per inch, 25 units
    // are 4.17 pixels and give 4, 10 units are 1.67 and give 2.
    const struct {
        int right, bottom, unitsPerInch;
        QSize pixels;
    } cases[] = {{1440, 720, 1440, {96, 48}}, {1000, 500, 1000, {96, 48}}, {100, 30, 96, {100, 30}}, {25, 10, 576, {4, 2}}};
    for (const auto& c : cases) {
        const TMetafile picture = Loaded<TMetafile>(WmfRecords().Placeable(0, 0, c.right, c.bottom, c.unitsPerInch));
        EXPECT_EQ(QSize(picture.Width(), picture.Height()), c.pixels) << c.right << "/" << c.unitsPerInch;
        EXPECT_FALSE(picture.Enhanced());
    }
}

TEST(Metafile, PlaceableFrameFillsTheTarget) {
    WmfRecords records;
    // WMF parameters run backwards: y before x, and bottom, right, top, left. The rectangle covers
    // 720 of 1440 by 360 of 720 units, the top left quarter at either target size.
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
    // The window starts at x -20, y -10 and the ellipse fills it exactly. Were the origin ignored,
    // the ellipse would end at x 80 and the pixel at 95 would stay white.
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
    // Red takes slot 0 and blue slot 1; deleting 0 frees it for green. Selecting 0 therefore fills
    // with green, which would not happen if new objects were appended as slot 2.
    records.Add(0x020C, {10, 10}).Brush(kRed).Brush(kBlue).Add(0x01F0, {0}).Brush(kGreen).Add(0x012D, {0}).Add(0x041B, {10, 10, 0, 0});
    const QImage image = Drawn(Loaded<TMetafile>(records.Standard()), QSize(10, 10));
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 255, 0));
}

TEST(Metafile, WmfPolygonsAndText) {
    WmfRecords records;
    // The triangle's long side runs from (60, 0) to (0, 60), so (10, 10) lies inside it and (55,
    // 20) outside.
    records.Add(0x020C, {100, 100}).FillWith(kBlue).Add(0x0324, {3, 0, 0, 60, 0, 0, 60});
    // The font becomes object 2, after FillWith's brush and pen. Character set 204, Russian, sits
    // in the high byte of its word and makes the text byte below read as code page 1251.
    records.Add(0x02FB, {-40, 0, 0, 0, 700, 0, 204 << 8, 0, 0, 'A' | 'r' << 8, 'i' | 'a' << 8, 'l'});
    records.Add(0x012D, {2}).Add(0x0102, {1}).Add(0x012E, {0}).Add(0x0521, {1, 0xC6, 50, 50});  // "Ж" in code page 1251
    const QImage image = Drawn(Loaded<TMetafile>(records.Standard()), QSize(100, 100));
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(55, 20), qRgb(255, 255, 255));
    // Glyph shapes vary with the installed fonts, so dark pixels are counted instead of compared.
    // The blue of the triangle would count as dark too, but it does not reach this square.
    int dark = 0;
    for (int y = 50; y < 95; ++y) {
        for (int x = 50; x < 95; ++x) dark += qGray(image.pixel(x, y)) < 128;
    }
    EXPECT_GT(dark, 20);
}

TEST(Metafile, EnhancedSizeAndMapping) {
    EmfRecords plain;
    plain.FillWith(kRed).Add(43, {0, 0, 48, 24});
    EmfRecords anisotropic;
    // A window of 10 by 10 units is stretched over 96 by 48 pixels, so x from 5 to 10 lands on
    // pixels 48 to 96.
    anisotropic.Add(17, {8}).Add(9, {10, 10}).Add(11, {96, 48}).FillWith(kRed).Add(43, {5, 0, 10, 10});
    EmfRecords world;
    // Scaled by 2, then a shift by 12 multiplied on the left: it applies before the scaling.
    world.Add(35, {0x40000000, 0, 0, 0x40000000, 0, 0}).Add(36, {0x3F800000, 0, 0, 0x3F800000, 0x41400000, 0, 2});
    // The square 0 to 12 is shifted to 12 to 24 and then doubled to 24 to 48. In the other order
    // it would start at 12 and colour the pixel expected to be white.
    world.FillWith(kRed).Add(43, {0, 0, 12, 12});
    // In the last case the frame is empty and the bounds decide; they are inclusive, so 95 by 47
    // means 96 by 48 pixels.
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
        ASSERT_EQ(QSize(picture.Width(), picture.Height()), QSize(96, 48));
        const QImage image = Drawn(picture, QSize(96, 48));
        EXPECT_EQ(image.pixel(c.red), qRgb(255, 0, 0));
        EXPECT_EQ(image.pixel(c.white), qRgb(255, 255, 255));
    }
}

TEST(Metafile, EnhancedPolygons) {
    EmfRecords records;
    // Each 32-bit value packs a point of two 16-bit coordinates, x in the low half and y in the
    // high half.
    records.FillWith(kBlue).Add(86, {0, 0, 0, 0, 3, 0 | 0 << 16, 96 | 0 << 16, 0 | 48 << 16});
    // Two polygons of 4 points each, 8 in all: an outer rectangle and a smaller one inside it. The
    // pixel (62, 32) lies between the two and beyond the triangle, so only this record can colour
    // it.
    records.Add(91, {0, 0, 0, 0, 2, 8, 4, 4, 60 | 30 << 16, 90 | 30 << 16, 90 | 45 << 16, 60 | 45 << 16,
                     70 | 33 << 16, 80 | 33 << 16, 80 | 42 << 16, 70 | 42 << 16});
    const QImage image = Drawn(Loaded<TMetafile>(records.Bytes(2540, 1270)), QSize(96, 48));
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(62, 32), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(75, 37), qRgb(255, 255, 255));  // the hole of the even-odd pair
    EXPECT_EQ(image.pixel(80, 10), qRgb(255, 255, 255));
}

// Works on its own copy and overwrites in place, so the length stays the same and the caller's
// bytes can serve the next case.
QByteArray Damaged(QByteArray bytes, qsizetype at, std::initializer_list<int> replacement) {
    for (int value : replacement) bytes[at++] = char(value);
    return bytes;
}

TEST(Metafile, RefusesDamagedMetafiles) {
    WmfRecords shapes;
    shapes.Add(0x020C, {10, 10}).Add(0x041B, {10, 10, 0, 0});
    const QByteArray placeable = shapes.Placeable(0, 0, 10, 10, 96);
    const QByteArray standard = shapes.Standard();
    const QByteArray enhanced = EmfRecords().Add(43, {0, 0, 5, 5}).Bytes(2540, 1270);
    // Claims 20 points but carries only two.
    WmfRecords shortPolygon;
    shortPolygon.Add(0x0324, {20, 0, 0, 1, 1});
    EmfRecords shortEnhancedPolygon;
    shortEnhancedPolygon.Add(86, {0, 0, 0, 0, 1000, 0});
    // Offsets used below: in a standard file the records start at 18. In the enhanced file the
    // rectangle record starts at 88 with its size at 92, and its 24 bytes put the end record at
    // 112. The enhanced file is 132 bytes long, so a stated size of 256 runs past its data.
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
