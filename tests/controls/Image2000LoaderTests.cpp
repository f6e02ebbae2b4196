/*
 * Tests how TImage2000 loads pictures from files and resources, converts files to bitmaps and is
 * restored from a form layout. The file tests copy fixtures into a temporary folder under names of
 * their choosing and look at the control's picture, its size or the file written. The resource
 * tests compare pixels with the same picture decoded directly. Much of the checking concerns
 * failures: which ones empty the picture, which reach the caller, and what is left unchanged.
 */
#include "FixtureFiles.h"
#include "PictureTestSupport.h"
#include "controls/Image2000.h"
#include "platform/base/Exceptions.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/JPEGImage.h"
#include "ui_Image2000Form.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QImage JpegPixels(const char* fixture) {
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(FixtureBytes(fixture));
    return jpeg.ToImage().convertToFormat(QImage::Format_RGB32);
}

// Gives a null image when the picture holds anything but a TBitmap, so a wrong graphic class fails
// the comparisons too.
QImage BitmapPixels(const TImage2000& control) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(control.Picture()->Graphic());
    return bitmap ? bitmap->Image().convertToFormat(QImage::Format_ARGB32) : QImage();
}

// googletest builds a new fixture for each test, so every test starts with a fresh control and an
// empty folder, which is deleted with directory_.
class Image2000Files : public testing::Test {
protected:
    // The new name matters as much as the content, since the tests use its extension to choose how
    // a file is treated. QFile::copy does not overwrite, so names within one test must differ.
    QString CopyAs(const char* fixture, const QString& name) {
        const QString path = PathOf(name);
        QFile::copy(FixturePath(fixture), path);
        return path;
    }
    QString PathOf(const QString& name) const { return directory_.filePath(name); }
    // The "(missing)" text keeps a file that does not exist apart from one of 0 bytes.
    QByteArray Contents(const QString& name) const {
        QFile file(PathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    TImage2000 control_;

private:
    QTemporaryDir directory_;
};

TEST_F(Image2000Files, LoadImageFromFileLoadsThenFits) {
    control_.setMaxWidth(4);
    control_.setMaxHeight(100);
    // Scale is written while the picture is still empty, so the 4 x 3 below can only come from a
    // fit made by the load. The width gives 4/8, the height of 100 sets no limit, and 6 x 0.5 is
    // 3.
    control_.setScale(true);
    control_.LoadImageFromFile(CopyAs("gradient.jpg", "logo.jpg"));  // 8 x 6
    EXPECT_EQ(control_.Picture()->Graphic()->ClassName(), "TJPEGImage");
    EXPECT_EQ(control_.size(), QSize(4, 3));
}

TEST_F(Image2000Files, LoadImageFromFileEmptiesThePictureForWhatNoFormatAccepts) {
    // Four ways to be refused: an extension no format has, damaged data as BMP and as JPEG, and an
    // absent file whose extension is already refused, which therefore raises no open error.
    for (const QString& path : {CopyAs("8bpp.bmp", "picture.txt"), CopyAs("pixel-data-missing.bmp", "bad.bmp"),
                                CopyAs("truncated.jpg", "bad.jpeg"), PathOf("missing.txt")}) {
        // Refilled on each round, so the null graphic below is the work of this load and not left
        // over from the last one.
        control_.Picture()->Bitmap()->LoadFromResourceName("PALETTE");
        EXPECT_NO_THROW(control_.LoadImageFromFile(path)) << path.toStdString();
        EXPECT_EQ(control_.Picture()->Graphic(), nullptr) << path.toStdString();
    }
}

TEST_F(Image2000Files, LoadImageFromFilePassesOnAPictureTooLargeForMemoryAndKeepsThePicture) {
    control_.Picture()->Bitmap()->LoadFromResourceName("PALETTE");
    EXPECT_EQ(MessageOf<EOutOfResources>([&] { control_.LoadImageFromFile(CopyAs("huge-rle8.bmp", "huge.bmp")); }),
              "Out of system resources: a picture of 20000 x 20000 pixels does not fit in memory");
    // 5 is the width of the PALETTE picture loaded above.
    EXPECT_EQ(control_.Picture()->Width(), 5);
}

TEST_F(Image2000Files, LoadImageFromFilePassesOnAMissingFileAndKeepsThePicture) {
    control_.setScale(true);
    // Must follow setScale, which has just fitted the empty picture to 0 x 0. The size still being
    // 71 x 71 at the end shows that the failed load did not fit.
    control_.resize(71, 71);
    control_.Picture()->Bitmap()->LoadFromResourceName("PALETTE");
    // Unlike "missing.txt" above, this extension is accepted, so the file is really opened and the
    // error reaches the caller.
    const QString missing = PathOf("missing.bmp");
    EXPECT_EQ(MessageOf<EFOpenError>([&] { control_.LoadImageFromFile(missing); }), "Cannot open file " + missing);
    EXPECT_EQ(control_.Picture()->Width(), 5);
    EXPECT_EQ(control_.size(), QSize(71, 71));
}

TEST_F(Image2000Files, ConvertAll2BmpWritesABitmapWhateverTheDestinationName) {
    control_.ConvertAll2Bmp(CopyAs("gradient.jpg", "source.jpg"), PathOf("converted.jpg"));
    const QByteArray written = Contents("converted.jpg");
    // The content is a bitmap although the name ends in .jpg.
    ASSERT_TRUE(written.startsWith("BM"));
    EXPECT_EQ(LargestChannelDifference(QImage::fromData(written, "BMP").convertToFormat(QImage::Format_RGB32),
                                       JpegPixels("gradient.jpg")),
              0);
    // The conversion leaves the control's own picture as it was, here still empty.
    EXPECT_EQ(control_.Picture()->Graphic(), nullptr);
}

// Both refused sources still create the destination, with 0 bytes; a file that was not created
// would read as "(missing)".
TEST_F(Image2000Files, ConvertAll2BmpWritesNothingButTheFileForAnUnacceptedSource) {
    control_.ConvertAll2Bmp(CopyAs("8bpp.bmp", "source.txt"), PathOf("from-text.bmp"));
    EXPECT_EQ(Contents("from-text.bmp"), QByteArray());
    control_.ConvertAll2Bmp(CopyAs("pixel-data-missing.bmp", "damaged.bmp"), PathOf("from-damaged.bmp"));
    EXPECT_EQ(Contents("from-damaged.bmp"), QByteArray());
}

TEST_F(Image2000Files, ConvertAll2BmpPassesOnOtherErrors) {
    const QString icon = CopyAs("4bpp.ico", "icon.ico");
    EXPECT_EQ(MessageOf<EConvertError>([&] { control_.ConvertAll2Bmp(icon, PathOf("icon.bmp")); }),
              "Cannot assign a TIcon to a TBitmap");
    // The failed assignment comes before the destination is created, so no empty file is left,
    // unlike with a refused source.
    EXPECT_FALSE(QFile::exists(PathOf("icon.bmp")));
    const QString metafile = CopyAs("tiny.emf", "drawing.emf");
    EXPECT_EQ(MessageOf<EConvertError>([&] { control_.ConvertAll2Bmp(metafile, PathOf("drawing.bmp")); }),
              "Cannot assign a TMetafile to a TBitmap");
    const QString missing = PathOf("missing.bmp");
    EXPECT_EQ(MessageOf<EFOpenError>([&] { control_.ConvertAll2Bmp(missing, PathOf("out.bmp")); }),
              "Cannot open file " + missing);
    // The source is a good bitmap, so the error can only come from the destination, whose folder
    // does not exist.
    const QString uncreatable = PathOf("no/such/dir/out.bmp");
    EXPECT_EQ(MessageOf<EFCreateError>([&] { control_.ConvertAll2Bmp(CopyAs("8bpp.bmp", "a.bmp"), uncreatable); }),
              "Cannot create file " + uncreatable);
}

// The bitmap has the size of the whole 6 x 4 screen, not of the frame. Pixel 4, 1 is the frame's
// fourth column and so has colour 3, white; 1, 2 is white as well.
TEST(Image2000Resources, GIFResourceGivesTheFirstFrameOnTheLogicalScreenAsABitmap) {
    TImage2000 control;
    control.LoadGIFResource("FRAME");
    const QImage pixels = BitmapPixels(control);
    ASSERT_EQ(pixels.size(), QSize(6, 4));
    EXPECT_EQ(pixels.pixel(1, 1), qRgb(255, 0, 0));  // the frame starts at 1, 1 with colours 0 1 2 3
    EXPECT_EQ(pixels.pixel(4, 1), qRgb(255, 255, 255));
    EXPECT_EQ(pixels.pixel(1, 2), qRgb(255, 255, 255));
    // Loaded over the picture from FRAME, so the null graphic shows that a GIF without frames
    // empties the control.
    control.LoadGIFResource("NOFRAMES");
    EXPECT_EQ(control.Picture()->Graphic(), nullptr);
}

TEST(Image2000Resources, BMPResourceLoadsIntoThePicturesBitmap) {
    TImage2000 control;
    control.LoadBMPResource("PALETTE");
    TBitmap expected;
    expected.LoadFromBytes(FixtureBytes("4bpp-short-palette.bmp"));
    EXPECT_EQ(LargestChannelDifference(BitmapPixels(control), expected.Image().convertToFormat(QImage::Format_ARGB32)),
              0);
}

TEST(Image2000Resources, JPGResourceIsDrawnOntoABitmapOfItsSize) {
    TImage2000 control;
    control.LoadJPGResourse("GRADIENT");
    // The JPEG is not kept as such: the picture ends up holding a TBitmap, whereas
    // LoadImageFromFile keeps a TJPEGImage.
    EXPECT_EQ(control.Picture()->Graphic()->ClassName(), "TBitmap");
    EXPECT_EQ(LargestChannelDifference(BitmapPixels(control).convertToFormat(QImage::Format_RGB32),
                                       JpegPixels("gradient.jpg")),
              0);
}

TEST(Image2000Resources, ResourceLoadersNeverFit) {
    TImage2000 control;
    control.setScale(true);  // fits the empty picture: 0 x 0
    // Gives the control a size that a fit by any of the three loaders would change, as the box is
    // still 1 x 1.
    control.resize(71, 71);
    control.LoadBMPResource("PALETTE");
    control.LoadJPGResourse("GRADIENT");
    control.LoadGIFResource("FRAME");
    EXPECT_EQ(control.size(), QSize(71, 71));
}

TEST(Image2000Resources, MissingAndDamagedResourcesReachTheCaller) {
    TImage2000 control;
    control.LoadJPGResourse("GRADIENT");
    // Kept as a pointer, so the later comparison shows that the very same object is still there
    // and not an equal copy.
    const TGraphic* before = control.Picture()->Graphic();
    EXPECT_EQ(MessageOf<EResNotFound>([&] { control.LoadGIFResource("NONE"); }), "Resource NONE not found");
    // FRAME does exist, but as a GIF resource; each loader looks only among resources of its own
    // kind.
    EXPECT_EQ(MessageOf<EResNotFound>([&] { control.LoadJPGResourse("FRAME"); }), "Resource FRAME not found");
    EXPECT_THROW(control.LoadGIFResource("DAMAGED"), EInvalidGraphic);
    EXPECT_TRUE(MessageOf<EInvalidGraphic>([&] { control.LoadJPGResourse("DAMAGED"); }).startsWith("JPEG error #"));
    // Covers the GIF and JPG failures only; the BMP loader is tried after this check.
    EXPECT_EQ(control.Picture()->Graphic(), before);
    EXPECT_EQ(MessageOf<EResNotFound>([&] { control.LoadBMPResource("NONE"); }), "Resource NONE not found");
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { control.LoadBMPResource("DAMAGED"); }), "Bitmap image is not valid");
}

TEST(Image2000Layout, RestoresPictureBoxAndScaleInOrderAndFitsWhenScaleIsOn) {
    QWidget form;
    Ui::Image2000Form layout;
    // Runs the property setters in the order of the form. Picture and box have to come before
    // Scale, because writing Scale fits what is there at that moment.
    layout.setupUi(&form);
    EXPECT_EQ(layout.Fitted->PictureResource(), ":/JPG/GRADIENT");
    EXPECT_EQ(layout.Fitted->MaxWidth(), 100);
    // The height limits here: a box width of 100 exceeds the picture's 8, so the factor is 0.5 and
    // the width becomes 4.
    EXPECT_EQ(layout.Fitted->size(), QSize(4, 3));  // 8 x 6 at 3/6
    EXPECT_TRUE(layout.Fitted->Stretch());
    EXPECT_EQ(layout.Unfitted->size(), QSize(71, 71));
    EXPECT_FALSE(layout.Unfitted->Stretch());
    EXPECT_EQ(layout.Unfitted->Picture()->Graphic()->ClassName(), "TJPEGImage");
}

}  // namespace
