/*
 * Builds small GIF files in memory with giflib's encoder and checks what TGIFImage makes of them.
 * A test describes its frames as FrameSpec values, EncodedGif writes them through PutFrame into a
 * byte array, and the loaded picture is compared with Qt's reader or directly with the palette the
 * frame was built from. Files the encoder would not write are made by patching or cutting the
 * bytes of a valid one, so those tests depend on the fixed offsets of the GIF header.
 */
#include "PictureTestSupport.h"
#include "platform/pictures/GIFImage.h"

#include <gtest/gtest.h>

#include <vector>

#include <gif_lib.h>

namespace {

// Four colours; index 3 is the one frames mark transparent.
const std::vector<GifColorType> kGlobal = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
// Shares no colour with kGlobal, so a decoder that picks the wrong map gets every pixel wrong.
const std::vector<GifColorType> kLocal = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};

// An empty local map makes the frame use the global one. Before encoding, pixels must hold width *
// height indices, because PutFrame reads whole rows from it without checking.
struct FrameSpec {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    int transparent = NO_TRANSPARENT_COLOR;
    std::vector<GifColorType> local;
    std::vector<GifPixelType> pixels;  // row by row, top first
};

// giflib takes a returned count other than length as a failed write, so the full length is
// reported.
int WriteToArray(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// The caller owns the map and frees it. giflib makes maps only for power-of-two sizes, and a null
// map tells the encoder to write none.
ColorMapObject* MapOf(const std::vector<GifColorType>& colours) {
    return colours.empty() ? nullptr : GifMakeMapObject(int(colours.size()), colours.data());
}

// A control block applies to the image that follows it, so it has to be written before the image
// descriptor.
void PutControlBlock(GifFileType* gif, int transparent) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparent};
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
}

// Interlaced frames are stored in pass order; the encoder writes lines as it is given them.
std::vector<int> StoredRowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    // With height 11 the passes give 0 8, then 4, then 2 6 10, then 1 3 5 7 9. Without interlacing
    // a single pass runs from 0 in steps of 1.
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
        for (int row = interlaced ? starts[pass] : 0; row < height; row += interlaced ? steps[pass] : 1)
            rows.push_back(row);
    }
    return rows;
}

// Takes the frame by value because EGifPutLine wants a pointer to writable pixels.
void PutFrame(GifFileType* gif, FrameSpec frame) {
    if (frame.transparent != NO_TRANSPARENT_COLOR) PutControlBlock(gif, frame.transparent);
    ColorMapObject* local = MapOf(frame.local);
    EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, local);
    // The encoder keeps its own copy of the map, so this one can go at once.
    GifFreeMapObject(local);
    for (int row : StoredRowOrder(frame.height, frame.interlaced))
        EGifPutLine(gif, frame.pixels.data() + row * frame.width, frame.width);
}

QByteArray EncodedGif(int width, int height, const std::vector<GifColorType>& global,
                      const std::vector<FrameSpec>& frames) {
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteToArray, &error);
    // Must precede the screen descriptor, since the signature with the version is written along
    // with it.
    EGifSetGifVersion(gif, true);
    ColorMapObject* globalMap = MapOf(global);
    EGifPutScreenDesc(gif, width, height, 8, 0, globalMap);
    GifFreeMapObject(globalMap);
    for (const FrameSpec& frame : frames) PutFrame(gif, frame);
    // Writes the trailer through WriteToArray, so bytes is complete only after this call.
    EGifCloseFile(gif, &error);
    return bytes;
}

// Leaves pixels empty; the caller fills them.
FrameSpec Frame(int left, int top, int width, int height) {
    FrameSpec frame;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    return frame;
}

FrameSpec FullFrame(int width, int height) {
    FrameSpec frame = Frame(0, 0, width, height);
    for (int y = 0; y < height; ++y) {
        // Diagonal stripes: row 0 is 0 1 2 3 0 and row 1 is 1 2 3 0 1, so a shift by one row or
        // column shows.
        for (int x = 0; x < width; ++x) frame.pixels.push_back(GifPixelType((x + y) % 4));
    }
    return frame;
}

// Cuts the four-colour global map of an encoded file down to the first `colours` entries (0: none).
QByteArray WithShorterGlobalMap(QByteArray bytes, int colours) {
    // Byte 10 holds the map flag in bit 7 and the size in its low three bits, as the power of two
    // less one: 0x81 for four colours, 0x80 for two. Only 0, 2 and 4 give a header that matches
    // the bytes left.
    const char sizeBits = colours == 0 ? 0 : char(0x80 | (colours == 2 ? 0 : 1));
    bytes[10] = char((bytes[10] & 0x78) | sizeBits);
    // The map starts after 6 bytes of signature and 7 of screen descriptor. Keeping two colours
    // removes 6 bytes from offset 19.
    bytes.remove(13 + 3 * colours, 3 * (4 - colours));
    return bytes;
}

QRgb Colour(const GifColorType& c) { return qRgb(c.Red, c.Green, c.Blue); }

QString GifError(int code) { return QString::fromUtf8(GifErrorString(code)); }

TEST(GIFImage, FullScreenFramesDecodeLikeQtsReader) {
    FrameSpec local = FullFrame(5, 4);
    local.local = kLocal;
    FrameSpec transparent = FullFrame(5, 4);
    transparent.transparent = 3;
    // Nineteen rows put several rows into each of the four passes and end partway through a group
    // of eight.
    FrameSpec interlaced = FullFrame(3, 19);
    interlaced.interlaced = true;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"global colours", EncodedGif(5, 4, kGlobal, {FullFrame(5, 4)})},
        {"local colours", EncodedGif(5, 4, kGlobal, {local})},
        {"transparent index", EncodedGif(5, 4, kGlobal, {transparent})},
        {"interlaced", EncodedGif(3, 19, kGlobal, {interlaced})},
        {"second frame ignored", EncodedGif(5, 4, kGlobal, {FullFrame(5, 4), local})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage reference = QtDecoded(c.bytes, "GIF");
        ASSERT_FALSE(reference.isNull());
        EXPECT_EQ(LargestChannelDifference(Loaded<TGIFImage>(c.bytes).ToImage(), reference), 0);
    }
}

TEST(GIFImage, PixelsFollowTheFrameAndItsPalette) {
    FrameSpec frame = FullFrame(4, 11);
    frame.interlaced = true;
    frame.transparent = 3;
    const QImage image = Loaded<TGIFImage>(EncodedGif(4, 11, kGlobal, {frame})).ToImage();
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 4; ++x) {
            const int index = frame.pixels[size_t(y * 4 + x)];
            // A transparent pixel has to be zero in all four channels, not merely in alpha.
            EXPECT_EQ(image.pixel(x, y), index == 3 ? qRgba(0, 0, 0, 0) : Colour(kGlobal[size_t(index)]))
                << x << "," << y;
        }
    }
}

TEST(GIFImage, SmallFrameSitsOnATransparentScreen) {
    FrameSpec frame = Frame(2, 1, 2, 2);
    frame.pixels = {0, 1, 2, 0};
    const TGIFImage picture = Loaded<TGIFImage>(EncodedGif(6, 4, kGlobal, {frame}));
    ASSERT_EQ(picture.Width(), 6);
    ASSERT_EQ(picture.Height(), 4);
    const QImage image = picture.ToImage();
    EXPECT_EQ(image.pixel(2, 1), Colour(kGlobal[0]));
    EXPECT_EQ(image.pixel(3, 1), Colour(kGlobal[1]));
    EXPECT_EQ(image.pixel(2, 2), Colour(kGlobal[2]));
    EXPECT_EQ(image.pixel(3, 2), Colour(kGlobal[0]));
    // The frame covers x 2 to 3 and y 1 to 2; these points include its direct neighbours to the
    // left, right and below.
    for (const QPoint outside : {QPoint(0, 0), QPoint(1, 1), QPoint(4, 1), QPoint(2, 3), QPoint(5, 3)}) {
        EXPECT_EQ(qAlpha(image.pixel(outside)), 0) << outside.x() << "," << outside.y();
    }
}

TEST(GIFImage, FrameReachingPastTheScreenIsClipped) {
    // Covers x 3 to 6 and y 2 to 4, of which a 5 x 3 screen keeps only (3, 2) and (4, 2).
    FrameSpec frame = Frame(3, 2, 4, 3);
    frame.pixels.assign(12, 1);
    const QImage image = Loaded<TGIFImage>(EncodedGif(5, 3, kGlobal, {frame})).ToImage();
    ASSERT_EQ(image.size(), QSize(5, 3));
    EXPECT_EQ(image.pixel(4, 2), Colour(kGlobal[1]));
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(image.pixel(4, 1)), 0);
}

TEST(GIFImage, IndexBeyondTheColourMapIsBlack) {
    FrameSpec frame = Frame(0, 0, 2, 1);
    frame.pixels = {1, 3};
    // Encoded with four colours so that index 3 gets into the pixel data, then the map is cut to
    // two.
    const QByteArray bytes =
        WithShorterGlobalMap(EncodedGif(2, 1, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}, {frame}), 2);
    const QImage image = Loaded<TGIFImage>(bytes).ToImage();
    EXPECT_EQ(image.pixel(0, 0), qRgb(4, 5, 6));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
}

TEST(GIFImage, NoFramesIsAnEmptyPicture) {
    TGIFImage picture;
    // The screen claims 7 x 7, yet without a frame the picture has no size.
    LoadInto(picture, EncodedGif(7, 7, kGlobal, {}));
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_TRUE(picture.CanConvertToBitmap());
    EXPECT_EQ(picture.ClassName(), QStringLiteral("TGIFImage"));
}

TEST(GIFImage, RefusesWithGiflibsMessage) {
    const QByteArray good = EncodedGif(5, 4, kGlobal, {FullFrame(5, 4)});
    QByteArray hugeScreen = good;
    // Bytes 6 to 9 are the screen's width and height, here 65535 each.
    hugeScreen[6] = hugeScreen[7] = hugeScreen[8] = hugeScreen[9] = char(0xFF);
    FrameSpec small = Frame(0, 0, 1, 1);
    small.pixels = {0};
    QByteArray hugeFrame = EncodedGif(1, 1, kGlobal, {small});
    // The comma introduces an image descriptor; left and top take the next four bytes, width and
    // height the four after them.
    const qsizetype descriptor = hugeFrame.indexOf(',');
    hugeFrame[descriptor + 5] = hugeFrame[descriptor + 6] = hugeFrame[descriptor + 7] = hugeFrame[descriptor + 8] =
        char(0xFF);
    // 13 + 12 bytes are the header and the four-colour map, so such a cut ends right where the
    // first record would begin. The character after '!' introduces no kind of record.
    const struct {
        const char* name;
        QByteArray bytes;
        int code;
    } cases[] = {
        {"bad signature", QByteArray("JIF89a").append(good.mid(6)), D_GIF_ERR_NOT_GIF_FILE},
        {"signature only", good.left(6), D_GIF_ERR_NO_SCRN_DSCR},
        {"truncated inside the frame", good.left(good.size() - 6), D_GIF_ERR_READ_FAILED},
        {"no trailer and no frame", good.left(13 + 12), D_GIF_ERR_READ_FAILED},
        {"unknown record", good.left(13 + 12).append('!' + 1), D_GIF_ERR_WRONG_RECORD},
        {"no colour map", WithShorterGlobalMap(EncodedGif(1, 1, kGlobal, {small}), 0), D_GIF_ERR_NO_COLOR_MAP},
        {"screen beyond the limit", hugeScreen, D_GIF_ERR_NOT_ENOUGH_MEM},
        {"frame beyond the limit", hugeFrame, D_GIF_ERR_NOT_ENOUGH_MEM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { Loaded<TGIFImage>(c.bytes); }), GifError(c.code));
    }
}

}  // namespace
