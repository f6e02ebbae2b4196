// Every picture format keeps what it holds when a load fails: the size, the pixels and the bytes it
// would save are those of the last picture it read.
#include "FixtureFiles.h"
#include "PictureTestSupport.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/GIFImage.h"
#include "platform/pictures/Icon.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/pictures/Metafile.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A file each format reads, and bytes it refuses.
template <class Format>
struct Samples;
template <>
struct Samples<TBitmap> {
    static QByteArray Good() { return FixtureBytes("8bpp.bmp"); }
    static QByteArray Bad() { return FixtureBytes("truncated-header.bmp"); }
};
template <>
struct Samples<TIcon> {
    static QByteArray Good() { return FixtureBytes("24bpp.ico"); }
    static QByteArray Bad() { return FixtureBytes("truncated-directory.ico"); }
};
template <>
struct Samples<TJPEGImage> {
    static QByteArray Good() { return FixtureBytes("gradient.jpg"); }
    static QByteArray Bad() { return QByteArray("\xFF\xD8\xFF\xC8", 4); }  // a frame marker with no frame
};
template <>
struct Samples<TGIFImage> {
    static QByteArray Good() { return FixtureBytes("frame.gif"); }
    static QByteArray Bad() { return Good().left(20); }
};
template <>
struct Samples<TMetafile> {
    static QByteArray Good() { return FixtureBytes("tiny.emf"); }
    static QByteArray Bad() { return Good().left(30); }
};

template <class Format>
class FailedLoad : public testing::Test {};

using Formats = testing::Types<TBitmap, TIcon, TJPEGImage, TGIFImage, TMetafile>;
TYPED_TEST_SUITE(FailedLoad, Formats);

TYPED_TEST(FailedLoad, KeepsThePreviousPicture) {
    const QByteArray good = Samples<TypeParam>::Good();
    TypeParam picture = Loaded<TypeParam>(good);
    ASSERT_FALSE(picture.Empty());
    const QSize size(picture.Width(), picture.Height());
    QImage drawn(size, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        picture.Draw(painter, QRect(QPoint(0, 0), size));
    }

    EXPECT_THROW(LoadInto(picture, Samples<TypeParam>::Bad()), EInvalidGraphic);

    EXPECT_EQ(QSize(picture.Width(), picture.Height()), size);
    EXPECT_EQ(Saved(picture), good);
    QImage redrawn(size, QImage::Format_ARGB32);
    redrawn.fill(Qt::transparent);
    {
        QPainter painter(&redrawn);
        picture.Draw(painter, QRect(QPoint(0, 0), size));
    }
    EXPECT_EQ(LargestChannelDifference(redrawn, drawn), 0);
}

}  // namespace
