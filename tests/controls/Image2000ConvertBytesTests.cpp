// ConvertAll2Bmp writes exactly the bytes recorded in tests/fixtures/pictures/converted/ for each
// source picture: the way the bitmap file is produced may change, the file may not.
#include "FixtureFiles.h"
#include "PictureTestSupport.h"
#include "controls/Image2000.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/JPEGImage.h"

#include <QBuffer>
#include <QImageWriter>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Conversion {
    const char* source;    // in tests/fixtures/pictures
    const char* expected;  // in tests/fixtures/pictures/converted; nullptr: a file of 0 bytes
};

const Conversion kConversions[] = {
    {"gradient.jpg", "gradient.bmp"},                // colour JPEG, rows of 24 bytes
    {"progressive-9x7.jpg", "progressive-9x7.bmp"},  // progressive, rows padded from 27 to 28 bytes
    {"grey-7x5.jpg", "grey-7x5.bmp"},                // one channel
    {"cmyk-6x4.jpg", "cmyk-6x4.bmp"},                // ink stored as YCCK
    {"frame.gif", "frame.bmp"},
    {"8bpp.bmp", "8bpp.bmp"},  // keeps its palette
    {"rle4.bmp", "rle4.bmp"},
    {"32bpp-v5-alpha.bmp", "32bpp-v5-alpha.bmp"},
    {"truncated.jpg", nullptr},
    {"pixel-data-missing.bmp", nullptr},
};

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

TEST(Image2000ConvertBytes, WritesTheRecordedBitmapFile) {
    QTemporaryDir folder;
    TImage2000 control;
    for (const Conversion& c : kConversions) {
        const QString source = folder.filePath(QString::fromLatin1(c.source));
        const QString destination = folder.filePath(QStringLiteral("out.bmp"));
        ASSERT_TRUE(QFile::copy(FixturePath(c.source), source)) << c.source;
        // A destination that already holds something longer must come out exactly as recorded too.
        QFile stale(destination);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray(4096, 'x'));
        stale.close();
        control.ConvertAll2Bmp(source, destination);
        const QByteArray expected =
            c.expected ? FixtureBytes(QStringLiteral("converted/") + QString::fromLatin1(c.expected)) : QByteArray();
        EXPECT_EQ(Contents(destination), expected) << c.source;
    }
}

}  // namespace

namespace {

QImage Pattern(int width, int height, QImage::Format format) {
    QImage image(width, height, format);
    if (format == QImage::Format_Indexed8) {
        for (int i = 0; i < 256; ++i) image.setColor(i, qRgb(i, 255 - i, (i * 7) % 256));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.scanLine(y)[x] = uchar((x / 3 + y * 5) % 256);
        return image;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) / 8 % 256));
    return image;
}

// Pictures large enough to be written in several bands, the last one short, with padded rows.
TEST(Image2000ConvertBytes, LargePicturesAreWrittenBandByBandAsAWhole) {
    QTemporaryDir folder;
    const QString source = folder.filePath("large.jpg"), destination = folder.filePath("large.bmp");
    QFile jpegFile(source);
    ASSERT_TRUE(jpegFile.open(QIODevice::WriteOnly));
    jpegFile.write(Encoded(Pattern(1001, 700, QImage::Format_RGB32), "JPG"));
    jpegFile.close();

    TImage2000().ConvertAll2Bmp(source, destination);
    const QByteArray streamed = Contents(destination);
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(Contents(source));
    TBitmap bitmap;
    bitmap.Assign(jpeg);
    EXPECT_EQ(streamed.size(), 54 + 3004 * 700);
    EXPECT_TRUE(streamed == Saved(bitmap)) << "the streamed file differs from the saved bitmap";
    EXPECT_EQ(LargestChannelDifference(QImage::fromData(streamed, "BMP").convertToFormat(QImage::Format_RGB32),
                                       jpeg.ToImage().convertToFormat(QImage::Format_RGB32)),
              0);

    const QImage indexed = Pattern(1001, 700, QImage::Format_Indexed8);
    TBitmap palette;
    palette.LoadFromBytes(Encoded(indexed, "BMP"));
    const QByteArray saved = Saved(palette);
    EXPECT_EQ(saved.size(), 54 + 256 * 4 + 1004 * 700);
    EXPECT_EQ(LargestChannelDifference(QImage::fromData(saved, "BMP").convertToFormat(QImage::Format_ARGB32),
                                       indexed.convertToFormat(QImage::Format_ARGB32)),
              0);
}

}  // namespace
