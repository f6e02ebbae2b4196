/*
 * Checks TBitmap from both ends: what it reads from bitmap files and what it writes back. Stored
 * fixtures, run-length files built byte by byte and good files with one field patched go in
 * through Loaded; the resulting pixels are compared with Qt's own decoder or with values written
 * out by hand. Saved bitmaps go back through Qt, so an error shared by the reader and the writer
 * cannot cancel itself out. The remaining tests cover resources, conversion from other picture
 * types, resizing, drawing and change notification.
 */
#include "FixtureFiles.h"
#include "PictureTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/GIFImage.h"
#include "platform/pictures/Icon.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/pictures/Metafile.h"

#include <QBuffer>
#include <ostream>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

const QString kInvalidBitmap = QStringLiteral("Bitmap image is not valid");

// Reads a little-endian field by starting at its highest byte and shifting down: 4A 00 00 00 gives
// 74. The cast to uint8_t matters because char may be signed, and a byte such as 0xFF would
// otherwise spread ones over the higher bits.
uint32_t FieldU32(const QByteArray& bytes, int offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(bytes[offset + i]);
    return value;
}

// Overwrites the low `width` bytes of `value` at `offset`, lowest byte first; uint32_t(-5) at
// width 4 becomes FB FF FF FF. The array is taken by value, so one loaded fixture can serve many
// patches. The field must already lie inside the bytes.
QByteArray Patched(QByteArray bytes, int offset, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[offset + i] = char(value >> (8 * i) & 0xFF);
    return bytes;
}

// Offsets in a bitmap file with a 40-byte info header.
constexpr int kPixelOffset = 10, kWidth = 18, kHeight = 22, kPlanes = 26, kBitCount = 28, kCompression = 30,
              kImageSize = 34, kColorsUsed = 46, kMasks = 54;

class BitmapReadsAsQtDoes : public testing::TestWithParam<const char*> {};

// Qt's decoder is the reference here, and a largest difference of 0 demands exact equality. Each
// file listed for this suite must be 5 x 3 pixels, because the size is fixed in the test.
TEST_P(BitmapReadsAsQtDoes, SamePixels) {
    const QByteArray bytes = FixtureBytes(GetParam());
    const TBitmap bitmap = Loaded<TBitmap>(bytes);
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.Height(), 3);
    EXPECT_EQ(LargestChannelDifference(bitmap.Image(), QImage::fromData(bytes, "BMP")), 0);
}

// The 16-bit and run-length fixtures are not in this list; their expected pixels are spelled out
// in the tests that follow.
INSTANTIATE_TEST_SUITE_P(Varieties, BitmapReadsAsQtDoes,
                         testing::Values("1bpp.bmp", "4bpp-short-palette.bmp", "8bpp.bmp", "8bpp-topdown.bmp",
                                         "24bpp.bmp", "32bpp.bmp", "32bpp-v5-alpha.bmp", "v4-8bpp.bmp",
                                         "core-8bpp.bmp"));

// The four bytes are blue, green, red and alpha in file order, hence red 2, green 1, blue 0, alpha
// 3. With an alpha this low the image must hold straight colours: premultiplied, red 2 would
// become 2 * 3 / 255, round to 0 and be lost.
TEST(Bitmap, KeepsTheAlphaOfBitFieldsWithAnAlphaMask) {
    const TBitmap bitmap = Loaded<TBitmap>(FixtureBytes("32bpp-v5-alpha.bmp"));
    EXPECT_EQ(bitmap.Image().pixel(0, 2), qRgba(2, 1, 0, 3));  // bytes 0 1 2 3 of the bottom row
}

// A 5-bit value v widens to v << 3 | v >> 2, so that 31 reaches 255 and not 248. Red 15 gives 120
// + 3 = 0x7B and green 16 gives 128 + 4 = 0x84, which a plain shift would leave at 0x78 and 0x80.
TEST(Bitmap, WidensSixteenBitFieldsByRepeatingTheirBits) {
    const TBitmap rgb555 = Loaded<TBitmap>(FixtureBytes("16bpp.bmp"));
    EXPECT_EQ(rgb555.Image().pixel(0, 0), qRgb(0xFF, 0, 0));     // 0x7C00
    EXPECT_EQ(rgb555.Image().pixel(1, 0), qRgb(0x7B, 0x84, 0));  // 0x3E00: red 15, green 16
    const TBitmap rgb565 = Loaded<TBitmap>(FixtureBytes("16bpp-565.bmp"));
    const std::vector<QRgb> row{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(rgb565.Image().pixel(x, 1), row[size_t(x)]) << x;
}

struct RunLengthCase {
    const char* file;
    std::vector<std::vector<int>> indexes;  // top line first; pixels the codes skip are index 0
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside the
// type; a failing case is then named by its file.
void PrintTo(const RunLengthCase& c, std::ostream* out) { *out << c.file; }

class BitmapRunLength : public testing::TestWithParam<RunLengthCase> {};

TEST_P(BitmapRunLength, DecodesRunsLiteralsMovesAndSkips) {
    const TBitmap bitmap = Loaded<TBitmap>(FixtureBytes(GetParam().file));
    // Palette indexes are compared instead of colours, and pixelIndex has a meaning only for an
    // indexed image, so a wrong format stops the test here.
    ASSERT_EQ(bitmap.Image().format(), QImage::Format_Indexed8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(bitmap.Image().pixelIndex(x, y), GetParam().indexes[size_t(y)][size_t(x)]);
}

INSTANTIATE_TEST_SUITE_P(Codes, BitmapRunLength,
                         testing::Values(RunLengthCase{"rle8.bmp", {{0, 3, 3, 0, 0}, {2, 2, 2, 2, 2}, {1, 1, 2, 3, 4}}},
                                         RunLengthCase{"rle4.bmp",
                                                       {{4, 3, 4, 3, 0}, {3, 4, 0, 1, 2}, {1, 2, 1, 2, 1}}}));

// A run-length bitmap of width x height with a four-colour palette, made of the given codes.
QByteArray RunLengthFile(int width, int height, const std::vector<uint8_t>& codes, bool nibbles = false) {
    // Lays out a 14-byte file header, a 40-byte info header and four palette entries of 4 bytes,
    // so the codes start at byte 70. The height is written positive, which makes the rows run
    // bottom-up: the first codes describe the last line of the picture.
    QByteArray file("BM");
    const auto put = [&file](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.append(char(value >> (8 * i) & 0xFF));
    };
    const uint32_t offset = 14 + 40 + 4 * 4;
    put(offset + uint32_t(codes.size()), 4);
    put(0, 4);
    put(offset, 4);
    for (const uint32_t value : {40u, uint32_t(width), uint32_t(height)}) put(value, 4);
    put(1, 2);
    put(nibbles ? 4 : 8, 2);
    // Compression 2 is RLE4 and 1 is RLE8, and it has to agree with the bit count written just
    // before. The size of the codes follows, then two zero resolutions, the number of palette
    // entries and a zero count of important colours.
    for (const uint32_t value : {nibbles ? 2u : 1u, uint32_t(codes.size()), 0u, 0u, 4u, 0u}) put(value, 4);
    // Written low byte first, each entry lands as blue, green, red and a zero, so index 1 is red,
    // 2 is green and 3 is blue.
    for (const uint32_t colour : {0x000000u, 0xFF0000u, 0x00FF00u, 0x0000FFu}) put(colour, 4);
    for (const uint8_t code : codes) file.append(char(code));
    return file;
}

// Windows draws a run-length picture as far as its codes go; what they leave out is colour 0.
TEST(Bitmap, RunLengthCodesAreReadAsFarAsTheyGo) {
    // Codes come in pairs: a count and a value, or 0 followed by 0 for end of line, 1 for end of
    // picture, 2 for a move right and up, and 3 or more for that many literal pixels. In the first
    // case 7, 1 asks for seven pixels in a row of five, so two are dropped, and 0, 0 then starts
    // the next row up. In the 4-bit run 7, 0x12 the two nibbles alternate, giving 1 2 1 2 1.
    const struct {
        const char* what;
        std::vector<uint8_t> codes;
        bool nibbles;
        std::vector<std::vector<int>> indexes;  // 5 x 3, top line first
    } cases[] = {
        {"run cut at the row's end",
         {7, 1, 0, 0, 2, 2, 0, 1},
         false,
         {{0, 0, 0, 0, 0}, {2, 2, 0, 0, 0}, {1, 1, 1, 1, 1}}},
        {"no end mark", {5, 1, 0, 0, 3, 2}, false, {{0, 0, 0, 0, 0}, {2, 2, 2, 0, 0}, {1, 1, 1, 1, 1}}},
        {"move below the last row ends it",
         {2, 1, 0, 2, 1, 5, 3, 3},
         false,
         {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}}},
        {"move past the row's end",
         {0, 2, 9, 0, 2, 1, 0, 0, 1, 3, 0, 1},
         false,
         {{0, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
        {"literal cut by the data's end", {0, 4, 2, 3}, false, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {2, 3, 0, 0, 0}}},
        {"literal past the row's end",
         {0, 6, 1, 2, 3, 1, 2, 3, 1, 1, 0, 1},
         false,
         {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 2, 3, 1, 2}}},
        {"4-bit run cut at the row's end",
         {7, 0x12, 0, 0, 1, 0x30, 0, 1},
         true,
         {{0, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {1, 2, 1, 2, 1}}},
        {"4-bit literal cut by the data's end",
         {0, 5, 0x12},
         true,
         {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 2, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TBitmap bitmap = Loaded<TBitmap>(RunLengthFile(5, 3, c.codes, c.nibbles));
        ASSERT_EQ(bitmap.Image().size(), QSize(5, 3));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(bitmap.Image().pixelIndex(x, y), c.indexes[size_t(y)][size_t(x)]) << x << "," << y;
    }
    // For this fixture it is enough that loading succeeds and keeps the size; its pixels are not
    // compared.
    EXPECT_EQ(Loaded<TBitmap>(FixtureBytes("bad-rle-run.bmp")).Image().size(), QSize(5, 3));
}

// Four bytes of codes stand for 40,000 pixels, so a short run-length stream must not be taken for
// missing data. The run 200, 1 fills the bottom row, y = 199, and the row above it keeps index 0.
TEST(Bitmap, FewRunLengthCodesMayCoverALargePicture) {
    const TBitmap bitmap = Loaded<TBitmap>(RunLengthFile(200, 200, {200, 1, 0, 1}));
    ASSERT_EQ(bitmap.Image().size(), QSize(200, 200));
    EXPECT_EQ(bitmap.Image().pixelIndex(199, 199), 1);
    EXPECT_EQ(bitmap.Image().pixelIndex(0, 198), 0);
}

// Two exception types are told apart: a picture too large to hold raises EOutOfResources and names
// its size, while one whose rows are missing raises EInvalidGraphic.
TEST(Bitmap, PictureBeyondThePixelBudgetIsOutOfResourcesNotInvalid) {
    TBitmap bitmap = Loaded<TBitmap>(FixtureBytes("8bpp.bmp"));
    EXPECT_EQ(MessageOf<EOutOfResources>([&] { bitmap.LoadFromBytes(FixtureBytes("huge-rle8.bmp")); }),
              "Out of system resources: a picture of 20000 x 20000 pixels does not fit in memory");
    // The failed load must leave the earlier 5-pixel-wide picture in place.
    EXPECT_EQ(bitmap.Width(), 5);
    // Uncompressed rows that the file does not hold are damage, whatever size the header claims.
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { bitmap.LoadFromBytes(FixtureBytes("huge-dimensions.bmp")); }),
              kInvalidBitmap);
}

struct DamagedCase {
    const char* what;
    QByteArray bytes;
};

// Most entries change a single field of a good file, so a rejection can be traced to that field.
// Some values sit right at a limit: a pixel offset one past the file's size, a height of -2^31,
// which has no positive counterpart in 32 bits, and an offset of 58, which leaves room for one
// palette entry. The mask 0xF00F has a gap between its two groups of bits.
std::vector<DamagedCase> DamagedBitmaps() {
    const QByteArray good = FixtureBytes("8bpp.bmp");
    const QByteArray rle = FixtureBytes("rle8.bmp");
    return {
        {"truncated header", FixtureBytes("truncated-header.bmp")},
        {"60000 x 60000 in 100 bytes", FixtureBytes("huge-dimensions.bmp")},
        {"palette index out of range", FixtureBytes("palette-index-out-of-range.bmp")},
        {"last row missing", FixtureBytes("pixel-data-missing.bmp")},
        {"no BM signature", Patched(good, 0, 'X', 1)},
        {"two planes", Patched(good, kPlanes, 2, 2)},
        {"7 bits per pixel", Patched(good, kBitCount, 7, 2)},
        {"embedded JPEG compression", Patched(good, kCompression, 4, 4)},
        {"RLE8 at 24 bits per pixel", Patched(FixtureBytes("24bpp.bmp"), kCompression, 1, 4)},
        {"width 0", Patched(good, kWidth, 0, 4)},
        {"negative width", Patched(good, kWidth, uint32_t(-5), 4)},
        {"height 0", Patched(good, kHeight, 0, 4)},
        {"height -2^31", Patched(good, kHeight, 0x80000000u, 4)},
        {"unknown header size", Patched(good, 14, 20, 4)},
        {"pixels start beyond the file", Patched(good, kPixelOffset, uint32_t(good.size() + 1), 4)},
        {"pixels start inside the palette", Patched(good, kPixelOffset, 14 + 40 + 4, 4)},
        {"run-length rows stored top-down", Patched(rle, kHeight, uint32_t(-3), 4)},
        {"run-length size beyond the file", Patched(rle, kImageSize, 1000, 4)},
        {"bit fields not contiguous", Patched(FixtureBytes("16bpp-565.bmp"), kMasks, 0xF00F, 4)},
    };
}

TEST(Bitmap, RejectsDamagedAndHostileFiles) {
    for (const DamagedCase& damaged : DamagedBitmaps())
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { Loaded<TBitmap>(damaged.bytes); }), kInvalidBitmap) << damaged.what;
}

// One bit per pixel can address two colours, so a claimed count of 1000 is reduced to 2 and the
// file still loads, unlike the damaged headers above.
TEST(Bitmap, PaletteCountBeyondTheDepthIsCappedAtTheDepth) {
    const TBitmap bitmap = Loaded<TBitmap>(Patched(FixtureBytes("1bpp.bmp"), kColorsUsed, 1000, 4));
    EXPECT_EQ(bitmap.Image().colorCount(), 2);
}

// A picture is loaded first so that the test shows empty input clearing it. No bytes at all is a
// legitimate empty bitmap here, whereas TIcon rejects the same input.
TEST(Bitmap, EmptyStreamGivesAnEmptyBitmapThatSavesNothing) {
    TBitmap bitmap = Loaded<TBitmap>(FixtureBytes("8bpp.bmp"));
    bitmap.LoadFromBytes({});
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_TRUE(Saved(bitmap).isEmpty());
}

struct WriteCase {
    const char* file;
    int writtenBitCount;
};

// Without it GoogleTest prints the case's bytes, padding that nothing wrote included.
void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.file << " written at " << c.writtenBitCount << " bits";
}

class BitmapWrites : public testing::TestWithParam<WriteCase> {};

// The length stored at offset 2 must equal the real number of bytes, and reading one byte of the
// bit count is enough because the depths expected here are at most 24.
TEST_P(BitmapWrites, FileThatQtReadsBackPixelForPixel) {
    const TBitmap bitmap = Loaded<TBitmap>(FixtureBytes(GetParam().file));
    const QByteArray written = Saved(bitmap);
    ASSERT_TRUE(written.startsWith("BM"));
    EXPECT_EQ(FieldU32(written, 2), uint32_t(written.size()));
    EXPECT_EQ(uint8_t(written[kBitCount]), GetParam().writtenBitCount);
    const QImage reread = QImage::fromData(written, "BMP");
    EXPECT_EQ(LargestChannelDifference(bitmap.Image(), reread), 0);
}

// Sources with a palette keep their depth, and run-length ones are expected at 4 or 8 bits too;
// 16- and 32-bit sources are written at 24.
INSTANTIATE_TEST_SUITE_P(Depths, BitmapWrites,
                         testing::Values(WriteCase{"1bpp.bmp", 1}, WriteCase{"4bpp-short-palette.bmp", 4},
                                         WriteCase{"8bpp-topdown.bmp", 8}, WriteCase{"rle4.bmp", 4},
                                         WriteCase{"rle8.bmp", 8}, WriteCase{"core-8bpp.bmp", 8},
                                         WriteCase{"16bpp-565.bmp", 24}, WriteCase{"24bpp.bmp", 24},
                                         WriteCase{"32bpp.bmp", 24}));

// Five colours put the pixels at 14 + 40 + 20 = 74. Padding the palette to the 16 entries that 4
// bits allow would move them to 118.
TEST(Bitmap, WritesTheShortPaletteItRead) {
    const QByteArray written = Saved(Loaded<TBitmap>(FixtureBytes("4bpp-short-palette.bmp")));
    EXPECT_EQ(FieldU32(written, kColorsUsed), 5u);
    EXPECT_EQ(FieldU32(written, kPixelOffset), 14u + 40u + 5u * 4u);
}

// The test program must carry resources named PALETTE, with the same pixels as the fixture, and
// DAMAGED, and must have none named K9. A missing resource and an unreadable one raise different
// exceptions.
TEST(Bitmap, LoadsItsResourceAndReportsAMissingOne) {
    TBitmap bitmap;
    bitmap.LoadFromResourceName("PALETTE");
    EXPECT_EQ(LargestChannelDifference(bitmap.Image(), Loaded<TBitmap>(FixtureBytes("4bpp-short-palette.bmp")).Image()),
              0);
    EXPECT_EQ(MessageOf<EResNotFound>([&] { bitmap.LoadFromResourceName("K9"); }), "Resource K9 not found");
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { bitmap.LoadFromResourceName("DAMAGED"); }), kInvalidBitmap);
}

TEST(Bitmap, AssignsConvertiblePicturesAndRefusesOthers) {
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(FixtureBytes("gradient.jpg"));
    TGIFImage gif;
    gif.LoadFromBytes(FixtureBytes("frame.gif"));
    TIcon icon;
    icon.LoadFromBytes(FixtureBytes("4bpp.ico"));
    TBitmap bitmap;
    bitmap.Assign(jpeg);
    EXPECT_EQ(LargestChannelDifference(bitmap.Image(), jpeg.ToImage()), 0);
    bitmap.Assign(gif);
    EXPECT_EQ(bitmap.Image().size(), QSize(6, 4));
    EXPECT_EQ(MessageOf<EConvertError>([&] { bitmap.Assign(icon); }), "Cannot assign a TIcon to a TBitmap");
    TMetafile metafile;
    metafile.LoadFromBytes(FixtureBytes("tiny.wmf"));
    EXPECT_EQ(MessageOf<EConvertError>([&] { bitmap.Assign(metafile); }), "Cannot assign a TMetafile to a TBitmap");
    // An empty picture of a convertible type is no error: it empties the target.
    bitmap.Assign(TJPEGImage());
    EXPECT_TRUE(bitmap.Empty());
}

// The 5 x 3 source placed at (2, 1) covers x 2 to 6 and y 1 to 3, exactly up to the canvas's far
// corner, so source pixel (4, 2) lands on (6, 3). Pixel (1, 1) lies just outside and shows that
// new area starts as opaque black.
TEST(Bitmap, ResizingKeepsTheTopLeftAndDrawingPlacesAGraphicAtItsOwnSize) {
    TBitmap source = Loaded<TBitmap>(FixtureBytes("24bpp.bmp"));
    TBitmap canvas;
    canvas.SetSize(7, 4);
    ASSERT_EQ(canvas.Image().size(), QSize(7, 4));
    canvas.DrawGraphic(2, 1, source);
    EXPECT_EQ(canvas.Image().pixel(2, 1), source.Image().pixel(0, 0));
    EXPECT_EQ(canvas.Image().pixel(6, 3), source.Image().pixel(4, 2));
    EXPECT_EQ(canvas.Image().pixel(1, 1), qRgb(0, 0, 0));
    // Shrinking to 3 x 2 leaves (2, 1) as the last pixel, which still holds the source's first
    // one.
    canvas.SetSize(3, 2);
    EXPECT_EQ(canvas.Image().pixel(2, 1), source.Image().pixel(0, 0));
}

// Each of the three calls must notify exactly once, including the assignment of a null image; a
// call that notified again from an inner step would push the count past 3.
TEST(Bitmap, TellsItsOwnerAboutEveryChange) {
    TBitmap bitmap;
    int changes = 0;
    bitmap.SetOnChange([&] { ++changes; });
    bitmap.LoadFromBytes(FixtureBytes("8bpp.bmp"));
    bitmap.SetSize(2, 2);
    bitmap.Assign(QImage());
    EXPECT_EQ(changes, 3);
}

}  // namespace
