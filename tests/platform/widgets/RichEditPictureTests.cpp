// Pictures in the rich text view: each drawn where its writer put it, at its size, never wider than
// the view, and decoded only when drawn.
#include "MetafileRecords.h"
#include "PictureTestSupport.h"
#include "RtfTestSupport.h"

#include "platform/widgets/RichEdit.h"
#include "platform/richtext/RtfPictureStore.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

using namespace MetafileTesting;

QImage Blue(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

bool IsBlue(QRgb pixel) { return qBlue(pixel) > 200 && qRed(pixel) < 80 && qGreen(pixel) < 80; }

// Where the view shows blue: the picture's place on screen.
QRect BlueArea(const QImage& shown) {
    QRect area;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (IsBlue(shown.pixel(x, y))) area |= QRect(x, y, 1, 1);
    return area;
}

// Blue all over, 100 x 50 units, as a Windows and as an enhanced metafile.
QByteArray BlueWmf() {
    return WmfRecords().FillWith(kBlue).Add(0x020C, {50, 100}).Add(0x041B, {51, 101, 0, 0}).Standard();
}

QByteArray BlueEmf() { return EmfRecords().FillWith(kBlue).Add(43, {0, 0, 101, 51}).Bytes(2646, 1323, 100, 50); }

class RichEditPictures : public ::testing::Test {
protected:
    RichEditPictures() { edit_.resize(404, 257); }

    // Shows the rich text and says where the view draws blue; the text "after" must follow it.
    QRect Shown(const std::string& rtf) {
        edit_.LoadFromBytes(QByteArray::fromStdString(rtf));
        edit_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&edit_));
        return ShownNow();
    }

    QRect ShownNow() {
        QCoreApplication::processEvents();
        return BlueArea(edit_.viewport()->grab().toImage());
    }

    int TopOf(const QString& text) {
        const QTextCursor found = edit_.document()->find(text);
        EXPECT_FALSE(found.isNull()) << text.toStdString();
        return edit_.cursorRect(found).top();
    }

    TRichEdit edit_;
};

std::string Pict(const char* blip, const QByteArray& bytes, const std::string& size = "\\picwgoal2400\\pichgoal1200") {
    return std::string("{\\pict") + blip + size + " " + Hex(bytes) + "}";
}

std::string Shape(const std::string& pict) {
    return "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2400\\shpbottom1200{\\sp{\\sn pib}{\\sv " + pict +
           "}}}{\\shprslt result}}";
}

}  // namespace

// Each storage form and each format, shown at 160 x 80 pixels between two lines of text.
TEST_F(RichEditPictures, EachDrawnInItsPlaceAtItsSize) {
    const QImage blue = Blue({200, 100});
    const std::string png = Pict("\\pngblip", Encoded(blue, "PNG"));
    struct Case {
        const char* what;
        std::string picture;
    };
    const std::vector<Case> cases = {
        {"PNG in the text", png},
        {"JPEG", Pict("\\jpegblip", Encoded(blue, "JPG"))},
        {"device-independent bitmap", Pict("\\dibitmap0", Encoded(blue, "BMP").mid(14))},
        {"Windows metafile", Pict("\\wmetafile8", BlueWmf())},
        {"enhanced metafile", Pict("\\emfblip", BlueEmf())},
        {"no goal: the picture's own pixels", Pict("\\pngblip", Encoded(Blue({160, 80}), "PNG"), "")},
        {"scaled", Pict("\\pngblip", Encoded(blue, "PNG"), "\\picwgoal4800\\pichgoal600\\picscalex50\\picscaley200")},
        {"\\shppict with its fallback", "{\\*\\shppict" + png + "}{\\nonshppict" + png + "}"},
        {"a shape's picture in its box", Shape(Pict("\\pngblip", Encoded(blue, "PNG"), "\\picwgoal9000\\pichgoal300"))},
        {"a group's shape",
         "{\\shpgrp{\\*\\shpinst{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv " + png + "}}}}}{\\shprslt result}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect area = Shown("{\\rtf1 before\\par " + c.picture + "\\par after}");
        EXPECT_NEAR(area.width(), 160, 2);
        EXPECT_NEAR(area.height(), 80, 2);
        EXPECT_GT(area.top(), TopOf("before"));
        EXPECT_LT(area.bottom(), TopOf("after"));
        EXPECT_EQ(edit_.toPlainText().count("result"), 0);
    }
}

// The view has no horizontal scroll bar: a wider picture takes the text's width, in its proportions,
// and follows it.
TEST_F(RichEditPictures, WiderThanTheViewFollowsItsWidth) {
    const std::string rtf = "{\\rtf1 " +
                            Pict("\\pngblip", Encoded(Blue({400, 200}), "PNG"), "\\picwgoal12000\\pichgoal6000") +
                            "\\par after}";
    edit_.resize(404, 400);
    Shown(rtf);
    for (const int width : {404, 250, 500}) {
        SCOPED_TRACE(width);
        edit_.resize(width, 400);
        const QRect area = ShownNow();
        const double room = edit_.viewport()->width() - 2 * edit_.document()->documentMargin();
        EXPECT_NEAR(area.width(), room, 2);
        EXPECT_NEAR(area.height(), room / 2, 2);
    }
}

TEST_F(RichEditPictures, DecodedWhenFirstDrawnAtTheDrawnSize) {
    const std::string rtf = "{\\rtf1 " + Pict("\\pngblip", Encoded(Blue({2000, 1000}), "PNG")) + "}";
    edit_.LoadFromBytes(QByteArray::fromStdString(rtf));
    RtfPictureStore* store = &edit_.Pictures();
    EXPECT_EQ(store->PixelsLeft(), RtfPictureStore::kMaxDocumentPixels) << "decoded before it was drawn";
    const QRect area = Shown(rtf);
    EXPECT_NEAR(area.width(), 160, 2);
    EXPECT_NEAR(area.height(), 80, 2);
    const QString name = edit_.document()->begin().begin().fragment().charFormat().toImageFormat().name();
    EXPECT_EQ(store->Image(name, {1, 1}).size(), QSize(160, 80)) << "kept at the size it is drawn at";
    // Qt's PNG reader makes all the picture's pixels before they are scaled to the drawn size.
    EXPECT_EQ(store->PixelsLeft(), RtfPictureStore::kMaxDocumentPixels - 2000 * 1000 - 160 * 80);
}

// A picture that cannot be decoded leaves an empty place, and the rest shows.
TEST_F(RichEditPictures, DamagedPictureLeavesItsPlaceEmpty) {
    const QByteArray png = Encoded(Blue({200, 100}), "PNG");
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"cut short", Pict("\\pngblip", png.left(png.size() / 2))},
        {"not what it says", Pict("\\jpegblip", png)},
        {"a format we do not read", Pict("\\macpict", png)},
    };
    for (const auto& [what, picture] : cases) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(Shown("{\\rtf1 before\\par " + picture + "\\par after}").isEmpty());
        EXPECT_TRUE(edit_.toPlainText().endsWith("after"));
    }
}
