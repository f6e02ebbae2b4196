// Pictures with a rendering for denser screens beside them: drawn in the picture's place on a dense
// device, pixel for pixel at twice the density, scaled down smoothly below it, never on an ordinary
// device, and dropped when the picture changes.
#include "JpegEncoding.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/DenseRendering.h"
#include "platform/pictures/JPEGImage.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kSide = 4;
const QColor kOwnColour(0, 128, 0);

QImage Filled(int side, const QColor& colour) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture file with, when asked, a PNG of the given size beside it under the "@2x" name.
class PictureFolder {
public:
    QString WithDense(int denseSide) {
        const QString path = folder_.filePath(QStringLiteral("face"));
        if (denseSide > 0) {
            QImage dense = Filled(denseSide, Qt::white);
            dense.setPixelColor(0, 0, Qt::black);  // the dense rendering's own detail
            EXPECT_TRUE(dense.save(path + QStringLiteral("@2x"), "PNG"));
        }
        return path;
    }

private:
    QTemporaryDir folder_;
};

// What drawing `own` at its layout size shows on a device of that density, in device pixels.
QImage Shown(const DenseRendering& dense, const QImage& own, qreal ratio) {
    QImage device(QSize(kSide, kSide) * ratio, QImage::Format_RGB32);
    device.setDevicePixelRatio(ratio);
    device.fill(Qt::red);
    QPainter painter(&device);
    dense.Draw(painter, QRect(0, 0, kSide, kSide), own);
    return device;
}

struct ChoiceCase {
    const char* name;
    qreal deviceRatio;
    int denseSide;  // 0: no rendering beside the picture
    bool denseShown;
};

class DenseRenderingChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(DenseRenderingChoice, ShowsTheRenderingOnlyOnADenserDeviceWhenItHasTwiceTheSize) {
    const ChoiceCase& c = GetParam();
    PictureFolder folder;
    const DenseRendering dense = DenseRendering::Beside(folder.WithDense(c.denseSide));
    const QImage shown = Shown(dense, Filled(kSide, kOwnColour), c.deviceRatio);
    EXPECT_EQ(shown.pixelColor(0, 0), c.denseShown ? QColor(Qt::black) : kOwnColour);
    EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), c.denseShown ? QColor(Qt::white) : kOwnColour);
}

const ChoiceCase kChoices[] = {
    {"OrdinaryScreen", 1, 2 * kSide, false},          {"TwiceAsDense", 2, 2 * kSide, true},
    {"ThreeTimesAsDense", 3, 2 * kSide, true},        {"NoRenderingBeside", 2, 0, false},
    {"RenderingOfTheWrongSize", 2, 3 * kSide, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, DenseRenderingChoice, testing::ValuesIn(kChoices),
                         [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST(DenseRendering, IsDrawnPixelForPixelAtTwiceTheDensity) {
    PictureFolder folder;
    const QString path = folder.WithDense(2 * kSide);
    const QImage shown = Shown(DenseRendering::Beside(path), Filled(kSide, kOwnColour), 2);
    EXPECT_EQ(shown, QImage(path + QStringLiteral("@2x"), "PNG").convertToFormat(QImage::Format_RGB32));
}

// A desktop scaled by 1.25 or 1.5: each device pixel is the average of the rendering's pixels it
// covers, drawn pixel for pixel, so fine detail (here, lines a pixel wide) stays even instead of
// coming out in uneven bands, as sampling every 1.6th or 1.33rd pixel leaves it.
TEST(DenseRendering, IsScaledDownSmoothlyBetweenOrdinaryAndTwiceTheDensity) {
    constexpr int kDetailedSide = 10;
    QImage lines(2 * kDetailedSide, 2 * kDetailedSide, QImage::Format_RGB32);
    for (int x = 0; x < lines.width(); ++x)
        for (int y = 0; y < lines.height(); ++y) lines.setPixelColor(x, y, x % 2 ? Qt::white : Qt::black);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("detail"));
    ASSERT_TRUE(lines.save(path + QStringLiteral("@2x"), "PNG"));
    const DenseRendering dense = DenseRendering::Beside(path);
    for (const qreal ratio : {1.25, 1.5}) {
        const QSize devicePixels = (QSizeF(kDetailedSide, kDetailedSide) * ratio).toSize();
        QImage device(devicePixels, QImage::Format_RGB32);
        device.setDevicePixelRatio(ratio);
        {
            QPainter painter(&device);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            dense.Draw(painter, QRect(0, 0, kDetailedSide, kDetailedSide), Filled(kDetailedSide, kOwnColour));
        }
        device.setDevicePixelRatio(1);
        EXPECT_EQ(device, lines.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)) << ratio;
    }
}

TEST(DenseRendering, FollowsABitmapUntilItChanges) {
    PictureFolder folder;
    const QString path = folder.WithDense(2 * kSide);
    TBitmap bitmap;
    bitmap.Assign(Filled(kSide, kOwnColour));
    bitmap.SetDenseRendering(DenseRendering::Beside(path));
    QImage device(2 * kSide, 2 * kSide, QImage::Format_RGB32);
    device.setDevicePixelRatio(2);
    {
        QPainter painter(&device);
        bitmap.Draw(painter, QRect(0, 0, kSide, kSide));
    }
    EXPECT_EQ(device.pixelColor(0, 0), QColor(Qt::black));
    bitmap.SetSize(kSide, kSide + 1);
    {
        QPainter painter(&device);
        bitmap.Draw(painter, QRect(0, 0, kSide, kSide));
    }
    EXPECT_EQ(device.pixelColor(0, 0), kOwnColour) << "a changed bitmap must not show the old rendering";
}

TEST(DenseRendering, IsDroppedWhenAnEncodedPictureLoadsAgain) {
    PictureFolder folder;
    const QString path = folder.WithDense(2 * kSide);
    const QByteArray jpeg = JpegEncoded(Filled(kSide, kOwnColour), 100);
    TJPEGImage picture;
    picture.LoadFromBytes(jpeg);
    picture.SetDenseRendering(DenseRendering::Beside(path));
    QImage device(2 * kSide, 2 * kSide, QImage::Format_RGB32);
    device.setDevicePixelRatio(2);
    const auto drawnCorner = [&] {
        QPainter painter(&device);
        picture.Draw(painter, QRect(0, 0, kSide, kSide));
        return device.pixelColor(0, 0);
    };
    EXPECT_EQ(drawnCorner(), QColor(Qt::black));
    picture.LoadFromBytes(jpeg);
    EXPECT_NE(drawnCorner(), QColor(Qt::black));
}

}  // namespace
