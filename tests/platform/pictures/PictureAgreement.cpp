/*
 * Scores how alike two pictures look, whatever their size and margins. Both are flattened on
 * white, cropped to their content and scaled to one common size; the result is the mean structural
 * similarity (SSIM) over overlapping windows and the three colour channels. Identical pictures
 * score 1.
 */
#include "PictureAgreement.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {

constexpr int kComparedWidth = 64;
constexpr int kWindow = 8;
constexpr int kStep = 4;
constexpr int kInk = 245;  // a pixel with a channel below this is content, not background

// The darkest channel decides, so pure yellow counts as ink through its blue of 0.
bool IsInk(QRgb pixel) { return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < kInk; }

// The RGB32 result is also what lets ContentBox read scan lines as QRgb.
QImage OnWhite(const QImage& image) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    return flat;
}

QImage ContentBox(const QImage& image) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!IsInk(line[x])) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // The bounds are inclusive, hence the + 1: ink in columns 3 to 7 is 5 wide. With no ink
    // `right` stays -1 and the whole picture is kept.
    return right < 0 ? image : image.copy(left, top, right - left + 1, bottom - top + 1);
}

double ChannelSimilarity(const QImage& a, const QImage& b, int channel, int x0, int y0) {
    const auto value = [channel](QRgb pixel) {
        return double(channel == 0 ? qRed(pixel) : channel == 1 ? qGreen(pixel) : qBlue(pixel));
    };
    double sumA = 0, sumB = 0, sumAA = 0, sumBB = 0, sumAB = 0;
    for (int y = y0; y < y0 + kWindow; ++y) {
        for (int x = x0; x < x0 + kWindow; ++x) {
            const double va = value(a.pixel(x, y)), vb = value(b.pixel(x, y));
            sumA += va, sumB += vb, sumAA += va * va, sumBB += vb * vb, sumAB += va * vb;
        }
    }
    constexpr double n = kWindow * kWindow;
    // These constants keep the quotient defined for flat windows: two black ones give c1 * c2 /
    // (c1 * c2) = 1.
    constexpr double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
    const double meanA = sumA / n, meanB = sumB / n;
    const double varA = sumAA / n - meanA * meanA, varB = sumBB / n - meanB * meanB, cov = sumAB / n - meanA * meanB;
    return (2 * meanA * meanB + c1) * (2 * cov + c2) / ((meanA * meanA + meanB * meanB + c1) * (varA + varB + c2));
}

}  // namespace

double PictureAgreement(const QImage& rendering, const QImage& reference) {
    const QImage a = ContentBox(OnWhite(rendering)), b = ContentBox(OnWhite(reference));
    // The height follows the reference's proportions, 32 for 100 x 50, so a rendering of another
    // shape is stretched to it. The minimum of one window keeps the final divisor above zero. Both
    // pictures must have pixels.
    const QSize size(kComparedWidth, std::max(kWindow, int(kComparedWidth * double(b.height()) / b.width() + 0.5)));
    const QImage sa =
        a.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    const QImage sb =
        b.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    double total = 0;
    int windows = 0;
    // Windows overlap by half, 15 across the 64 columns. Rows below the last full window are not
    // compared: at height 34 the last starts at 24.
    for (int y = 0; y + kWindow <= size.height(); y += kStep) {
        for (int x = 0; x + kWindow <= size.width(); x += kStep, ++windows)
            for (int channel = 0; channel < 3; ++channel) total += ChannelSimilarity(sa, sb, channel, x, y) / 3;
    }
    return total / windows;
}
