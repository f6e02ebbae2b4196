// ConvertAll2Bmp writes exactly the bytes recorded in tests/fixtures/pictures/converted/ for each
// source picture: the way the bitmap file is produced may change, the file may not.
#include "PictureFixtures.h"
#include "controls/Image2000.h"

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
