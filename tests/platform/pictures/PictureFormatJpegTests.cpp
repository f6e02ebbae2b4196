/*
 * Checks TJPEGImage on pictures encoded in memory: its pixels against Qt's reader or the original
 * image, and its refusals against libjpeg's message codes. Tests that need Qt's reader are skipped
 * where Qt has none. Faulty files come from valid ones, cut short or given another size by
 * WithClaimedSize, which leaves the compressed data as it was.
 */
#include "JpegEncoding.h"
#include "PictureTestSupport.h"
#include "platform/pictures/JPEGImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// Qt's reader, where this Qt has one, is the reference the decoding is compared with.
bool QtReadsJpeg() { return QImageReader::supportedImageFormats().contains("jpeg"); }

// Four-channel (ink) pictures, as Adobe's programs write them: the ink is stored inverted, 255 is no ink.
QByteArray InkEncoded(int width, int height, J_COLOR_SPACE stored) {
    // One buffer serves all rows: each call of inkRow overwrites the row before, so a row must be
    // used up before the next is asked for.
    std::vector<JSAMPLE> row(size_t(width) * 4);
    const auto inkRow = [&row, width](int y) {
        for (int x = 0; x < width; ++x) {
            // The samples fit a byte only up to 16 columns and rows; at x 15 the first is 255 -
            // 240 = 15, while x 16 would wrap around.
            const JSAMPLE ink[4] = {JSAMPLE(255 - x * 16), JSAMPLE(255 - y * 16), JSAMPLE(200), JSAMPLE(255 - x * y)};
            std::copy(ink, ink + 4, row.begin() + x * 4);
        }
        return row.data();
    };
    return JpegEncoded(JpegRows{width, height, 4, JCS_CMYK, stored, inkRow});
}

// Rewrites the size in the first start-of-frame header (baseline or progressive).
QByteArray WithClaimedSize(QByteArray bytes, int width, int height) {
    // Starts behind the two-byte start-of-image marker. After the frame marker come two bytes of
    // length and one of precision, then height before width, high byte first: 16385 is written as
    // 0x40 0x01.
    for (qsizetype i = 2; i + 8 < bytes.size(); ++i) {
        if (uchar(bytes[i]) == 0xFF && (uchar(bytes[i + 1]) == 0xC0 || uchar(bytes[i + 1]) == 0xC2)) {
            bytes[i + 5] = char(height >> 8);
            bytes[i + 6] = char(height);
            bytes[i + 7] = char(width >> 8);
            bytes[i + 8] = char(width);
            return bytes;
        }
    }
    // Marks the test as failed but lets it go on with the unchanged bytes.
    ADD_FAILURE() << "no frame header";
    return bytes;
}

QString JpegError(int code) { return QStringLiteral("JPEG error #%1").arg(code); }

TEST(JPEGImage, DecodesLikeQtsReader) {
    if (!QtReadsJpeg()) GTEST_SKIP() << "this Qt has no JPEG reader to compare with";
    const QImage original = Gradient(24, 16);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"colour", JpegEncoded(original)},
        {"progressive", JpegEncoded(original, 95, true)},
        {"grey", JpegEncoded(original.convertToFormat(QImage::Format_Grayscale8))},
        {"adobe cmyk", InkEncoded(16, 12, JCS_CMYK)},
        {"adobe ycck", InkEncoded(16, 12, JCS_YCCK)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage reference = QtDecoded(c.bytes, "JPG");
        ASSERT_FALSE(reference.isNull());
        const TJPEGImage picture = Loaded<TJPEGImage>(c.bytes);
        EXPECT_EQ(picture.Width(), reference.width());
        EXPECT_EQ(picture.Height(), reference.height());
        // Colour conversion and upsampling may round differently in two decoders, hence a small
        // tolerance instead of equality.
        EXPECT_LE(LargestChannelDifference(picture.ToImage(), reference), 2);
    }
}

TEST(JPEGImage, KeepsColoursOfTheOriginal) {
    const QImage original = Gradient(24, 16);
    const QImage decoded = Loaded<TJPEGImage>(JpegEncoded(original)).ToImage();
    // Much looser than the comparison with Qt, because here the loss of the encoding itself counts
    // too.
    EXPECT_LE(LargestChannelDifference(decoded, original), 24);
}

TEST(JPEGImage, ReportsLibjpegsMessageCode) {
    const QByteArray good = JpegEncoded(Gradient(8, 8));
    const QByteArray progressive = JpegEncoded(Gradient(8, 8), 95, true);
    // 16384 x 16384 passes the pixel limit, as the last case shows by failing later, on memory;
    // one column more is refused by the limit itself. The 4096 x 4096 case expects a code that
    // libjpeg only warns with, so too little data for the claimed size is refused, although a scan
    // that is merely cut short still loads in the truncation test below.
    const struct {
        const char* name;
        QByteArray bytes;
        int code;
    } cases[] = {
        {"empty", QByteArray(), JERR_INPUT_EMPTY},
        {"not a jpeg", QByteArray("GIF89a", 6), JERR_NO_SOI},
        {"unsupported frame marker", QByteArray::fromHex("ffd8ffc8000b08000800080100"), JERR_SOF_UNSUPPORTED},
        {"ends before the picture", good.left(30), JERR_NO_IMAGE},
        {"zero width", WithClaimedSize(good, 0, 8), JERR_EMPTY_IMAGE},
        {"claims four giga-pixels", WithClaimedSize(good, 65000, 65000), JERR_IMAGE_TOO_BIG},
        {"just above the pixel limit", WithClaimedSize(good, 16385, 16384), JERR_IMAGE_TOO_BIG},
        {"far too small for the size it claims", WithClaimedSize(good, 4096, 4096), JWRN_JPEG_EOF},
        // Padded past the data bound, so that libjpeg's memory limit is what stops it.
        {"progressive beyond libjpeg's memory", WithClaimedSize(progressive, 16384, 16384) + QByteArray(1 << 20, '\0'),
         JERR_NO_BACKING_STORE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { Loaded<TJPEGImage>(c.bytes); }), JpegError(c.code));
    }
}

TEST(JPEGImage, TruncatedScanFillsTheRestAsLibjpegDoes) {
    if (!QtReadsJpeg()) GTEST_SKIP() << "this Qt has no JPEG reader to compare with";
    const QByteArray whole = JpegEncoded(Gradient(16, 64));
    // FF DA is the start-of-scan marker. Cutting halfway between it and the end keeps all headers
    // whole and loses only picture data. The assertion also catches the -1 of a marker not found.
    const qsizetype scanStart = whole.indexOf("\xFF\xDA");
    ASSERT_GT(scanStart, 0);
    const QByteArray truncated = whole.left(scanStart + (whole.size() - scanStart) / 2);
    const QImage decoded = Loaded<TJPEGImage>(truncated).ToImage();
    EXPECT_EQ(decoded.size(), QSize(16, 64));
    EXPECT_LE(LargestChannelDifference(decoded, QtDecoded(truncated, "JPG")), 2);
}

TEST(JPEGImage, EmptyUntilLoadedAndConvertibleToBitmap) {
    TJPEGImage picture;
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(picture.ClassName(), QStringLiteral("TJPEGImage"));
    EXPECT_TRUE(picture.CanConvertToBitmap());
    LoadInto(picture, JpegEncoded(Gradient(3, 2)));
    EXPECT_FALSE(picture.Empty());
    EXPECT_EQ(picture.ToImage().size(), QSize(3, 2));
}

TEST(JPEGImage, DrawStretchesOverTheTarget) {
    QImage white(2, 2, QImage::Format_RGB32);
    white.fill(Qt::white);
    const TJPEGImage picture = Loaded<TJPEGImage>(JpegEncoded(white));
    QImage canvas(6, 4, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    // The target covers x 1 to 4 and y 1 to 2, so the probes are its first and last pixels and two
    // canvas corners just outside. White is asked for as at least 250 because JPEG is lossy.
    picture.Draw(painter, QRect(1, 1, 4, 2));
    // Ends painting before the canvas is read.
    painter.end();
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_GE(qRed(canvas.pixel(1, 1)), 250);
    EXPECT_GE(qRed(canvas.pixel(4, 2)), 250);
    EXPECT_EQ(canvas.pixel(5, 3), qRgb(0, 0, 0));
}

}  // namespace
