/*
 * Draws the logo in layers on a square of Size units, with the painter's scale turning units into
 * pixels. The company name is split in two, and each part becomes an outline that is slanted,
 * centred by its real bounds and painted with a shadow. Later layers cover earlier ones, so the
 * background comes first and the frame last.
 */
#include "Logo.h"

#include "resources/VersionInfo.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Logo {
namespace {

// Horizontal shift per unit of y. As y grows downwards, a point 10 above the baseline moves 0.28 *
// 10 = 2.8 to the right.
constexpr double Slant = -0.28;
constexpr int FrameWidth = 3;

void PaintBackground(QPainter& painter) {
    QLinearGradient gradient(0, 0, Size, Size);
    gradient.setColorAt(0, QColor(255, 236, 120));
    gradient.setColorAt(0.3, QColor(64, 170, 230));
    gradient.setColorAt(1, QColor(20, 30, 120));
    painter.fillRect(0, 0, Size, Size, gradient);
}

void PaintFrame(QPainter& painter) {
    painter.setPen(QPen(QColor(220, 0, 0), FrameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so the rectangle is inset by half the width: from 1.5 to 69.5, the
    // strokes cover 0 to 3 and 68 to 71.
    const double half = FrameWidth / 2.0;
    painter.drawRect(QRectF(half, half, Size - FrameWidth, Size - FrameWidth));
}

// One word as an outline, slanted like handwriting, its baseline starting at `origin`.
QPainterPath SlantedWord(const QString& word, const QFont& font, QPointF origin) {
    QPainterPath path;
    path.addText(0, 0, font, word);
    QTransform slant;
    // QTransform applies the last call to a point first: the word is sheared about its own
    // baseline, then moved.
    slant.translate(origin.x(), origin.y());
    slant.shear(Slant, 0);
    return slant.map(path);
}

void PaintWord(QPainter& painter, const QPainterPath& word, const QColor& fill) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 150));
    painter.drawPath(word.translated(1.2, 1.2));
    painter.setPen(QPen(QColor(60, 20, 0), 0.8));
    painter.setBrush(fill);
    painter.drawPath(word);
}

QFont WordFont(const QString& family, double pixels) {
    QFont font(family);
    font.setPixelSize(qRound(pixels));
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// Subtracting box.left() cancels the outline's own offset: a box 51 wide starting at 2 moves by 10
// - 2 = 8, leaving 10 on either side.
QPainterPath Centred(const QPainterPath& path, double baseline) {
    const QRectF box = path.boundingRect();
    return path.translated((Size - box.width()) / 2 - box.left(), baseline);
}

}  // namespace

QImage Paint(const QString& fontFamily, int ratio) {
    // The new image's pixels are uninitialised until PaintBackground fills the whole square.
    QImage image(Size * ratio, Size * ratio, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(ratio, ratio);
    PaintBackground(painter);
    const QString maker = QString::fromUtf8(VersionInfo::CompanyName);
    const qsizetype space = maker.indexOf(' ');
    PaintWord(painter, Centred(SlantedWord(maker.left(space), WordFont(fontFamily, 20), {0, 0}), 33),
              QColor(255, 220, 40));
    PaintWord(painter, Centred(SlantedWord(maker.mid(space + 1), WordFont(fontFamily, 16), {0, 0}), 54),
              QColor(255, 255, 255));
    PaintFrame(painter);
    return image;
}

}  // namespace Logo
