/*
 * Checks what TImage paints and what it tells screen readers. The painting tests render the
 * control over a known colour and read single pixels: one equal to the source picture's was
 * painted from it, one that keeps the colour was left alone. The bitmap is loaded through the
 * control's own picture, and control sizes are chosen against its 5 x 3 pixels. The last test goes
 * through Qt's accessibility interfaces instead of painting.
 */
#include "FixtureFiles.h"
#include "PictureTestSupport.h"
#include "platform/accessibility/PlatformAccessibility.h"
#include "platform/widgets/Image.h"
#include "platform/pictures/Bitmap.h"

#include <QAccessible>
#include <QImage>
#include <gtest/gtest.h>

namespace {

const QRgb kBackground = qRgb(10, 20, 30);

// What the control paints over a background of kBackground.
QImage Painted(TImage& control) {
    QImage target(control.size(), QImage::Format_RGB32);
    // A QImage made from a size starts with undefined pixels, so the fill must come before
    // rendering.
    target.fill(kBackground);
    // DrawChildren alone leaves out DrawWindowBackground, one of the default flags, which would
    // paint the widget's own background over the fill.
    control.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
    return target;
}

TEST(Image, PaintsAtNaturalSizeFromTheTopLeft) {
    TImage control;
    control.resize(8, 6);
    control.Picture()->Bitmap()->LoadFromResourceName("PALETTE");  // 5 x 3
    const QImage painted = Painted(control);
    const QImage& picture = control.Picture()->Bitmap()->Image();
    EXPECT_EQ(painted.pixel(0, 0), picture.pixel(0, 0));
    EXPECT_EQ(painted.pixel(4, 2), picture.pixel(4, 2));
    // The picture covers columns 0 to 4 and rows 0 to 2, so these two pixels are the first beyond
    // its right and bottom edges.
    EXPECT_EQ(painted.pixel(5, 0), kBackground);
    EXPECT_EQ(painted.pixel(0, 3), kBackground);
}

TEST(Image, StretchedPaintsOverTheWholeControl) {
    TImage control;
    control.resize(10, 6);
    control.setStretch(true);
    control.Picture()->Bitmap()->LoadFromResourceName("PALETTE");
    const QImage painted = Painted(control);
    const QImage& picture = control.Picture()->Bitmap()->Image();
    // 10 x 6 is exactly twice 5 x 3, so each source pixel covers a 2 x 2 square: (9, 5) falls in
    // that of (4, 2), and (1, 1) in that of (0, 0).
    EXPECT_EQ(painted.pixel(9, 5), picture.pixel(4, 2));
    EXPECT_EQ(painted.pixel(1, 1), picture.pixel(0, 0));
}

TEST(Image, EmptyPictureLetsTheBackgroundShow) {
    TImage control;
    control.resize(4, 4);
    const QImage painted = Painted(control);
    EXPECT_EQ(painted.pixel(0, 0), kBackground);
    // Painted again once the bitmap has been asked for but nothing loaded into it.
    control.Picture()->Bitmap();
    EXPECT_EQ(Painted(control).pixel(3, 3), kBackground);
}

// A screen reader meets the control as an image named by the window, with its picture's size,
// not the control's.
TEST(Image, ScreenReadersMeetAnImageOfThePicturesSize) {
    // Comes before the query because Qt caches the interface it first makes for an object.
    InstallPlatformAccessibility();
    TImage control;
    control.resize(64, 64);
    control.Picture()->Bitmap()->LoadFromResourceName("PALETTE");  // 5 x 3
    control.setAccessibleName(QStringLiteral("Кубик: 5"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&control);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Graphic);
    QAccessibleImageInterface* image = accessible->imageInterface();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->imageDescription(), QStringLiteral("Кубик: 5"));
    EXPECT_EQ(image->imageSize(), QSize(5, 3));
}

}  // namespace
