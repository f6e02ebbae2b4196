// Metafiles written by real programs (LibreOffice, Inkscape, gnuplot, fig2dev; see
// tests/fixtures/metafiles/sources) drawn by our player and compared with the renderings that
// LibreOffice and Inkscape make of the same files.
#include "PictureAgreement.h"
#include "PictureTestSupport.h"
#include "platform/pictures/Metafile.h"

#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>

namespace {

QString MetafileFixturePath(const QString& name) { return QStringLiteral(TARVIK_METAFILE_FIXTURES "/") + name; }

// A file that cannot be opened gives an empty array, not a failure at this point.
QByteArray FixtureFile(const QString& name) {
    QFile file(MetafileFixturePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage OurRendering(const QString& name) {
    const TMetafile picture = Loaded<TMetafile>(FixtureFile(name));
    const int width = 400;
    // Keeps the picture's proportions at a width of 400: a 600 x 300 picture gets 200 rows. Very
    // flat pictures keep at least one row, and a picture without width gets a square canvas
    // instead of a division by zero.
    const int height = picture.Width() > 0 ? std::max(1, width * picture.Height() / picture.Width()) : width;
    QImage canvas(width, height, QImage::Format_RGB32);
    // PictureAgreement cuts each picture to its non-white content, so the background has to be
    // white.
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    picture.Draw(painter, canvas.rect());
    return canvas;
}

// For "inkscape.wmf" and "libreoffice" the file is "inkscape-wmf.libreoffice.png". A missing file
// gives a null image, which the test asserts against.
QImage Reference(const QString& name, const char* renderer) {
    const QString file = QString(name).replace('.', '-') + '.' + renderer + ".png";
    return QImage(MetafileFixturePath("references/" + file));
}

struct AgreementCase {
    const char* file;
    // Least agreement of our drawing with each reference; set a little below what it measures.
    double withLibreOffice;
    double withInkscape;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AgreementCase; without it a case would be printed as raw bytes.
void PrintTo(const AgreementCase& c, std::ostream* out) { *out << c.file; }

class MetafileAgreement : public testing::TestWithParam<AgreementCase> {};

TEST_P(MetafileAgreement, OurDrawingLooksLikeTheReferenceRenderings) {
    const AgreementCase& c = GetParam();
    const QImage libreOffice = Reference(c.file, "libreoffice"), inkscape = Reference(c.file, "inkscape");
    ASSERT_FALSE(libreOffice.isNull() || inkscape.isNull());
    const QImage ours = OurRendering(c.file);
    const double withLibreOffice = PictureAgreement(ours, libreOffice);
    const double withInkscape = PictureAgreement(ours, inkscape);
    // The agreement of the two references with each other is printed but not checked. It shows how
    // far two established renderers differ on the file, which helps in judging our own values and
    // choosing the limits.
    std::printf("agreement %-16s references %.3f  ours-LibreOffice %.3f  ours-Inkscape %.3f\n", c.file,
                PictureAgreement(libreOffice, inkscape), withLibreOffice, withInkscape);
    EXPECT_GE(withLibreOffice, c.withLibreOffice);
    EXPECT_GE(withInkscape, c.withInkscape);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, MetafileAgreement,
    testing::Values(AgreementCase{"libreoffice.emf", 0.9, 0.95}, AgreementCase{"libreoffice.wmf", 0.9, 0.95},
                    AgreementCase{"inkscape.emf", 0.92, 0.94}, AgreementCase{"inkscape.wmf", 0.93, 0.95},
                    AgreementCase{"gnuplot.emf", 0.83, 0.77}, AgreementCase{"fig2dev.emf", 0.9, 0.94}));

// Tests the measure itself: the same drawing with and without anti-aliasing must score above 0.9,
// and one that lacks the circle below 0.8. Limits in the table above mean something only while
// these two stay apart.
TEST(PictureAgreement, SeesThroughAntiAliasingButNotThroughMissingDrawing) {
    const auto draw = [](bool smooth, bool withCircle) {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, smooth);
        painter.setPen(QPen(Qt::darkBlue, 3));
        painter.setBrush(QColor(200, 230, 255));
        painter.drawRect(10, 10, 140, 100);
        if (withCircle) painter.drawEllipse(QPointF(80, 60), 35, 35);
        painter.drawLine(20, 100, 140, 20);
        return image;
    };
    EXPECT_GT(PictureAgreement(draw(true, true), draw(false, true)), 0.9);
    EXPECT_LT(PictureAgreement(draw(true, true), draw(true, false)), 0.8);
}

}  // namespace
