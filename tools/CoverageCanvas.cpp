/*
 * Paint blends each shape over the accumulated premultiplied pixels, and Pixel divides the alpha
 * back out on reading. The order of Paint calls is therefore the stacking order.
 */
#include "CoverageCanvas.h"

CoverageCanvas::CoverageCanvas(int pixels, double designSize, int samples, Edges edges)
    : pixels_(pixels),
      unitsPerPixel_(designSize / pixels),
      samples_(samples),
      edges_(edges),
      premultiplied_(static_cast<std::size_t>(pixels) * pixels, Rgba{0, 0, 0, 0}) {}

double CoverageCanvas::Coverage(const Shape& shape, int x, int y) const {
    int inside = 0;
    for (int row = 0; row < samples_; ++row) {
        for (int column = 0; column < samples_; ++column) {
            // Samples sit at the centres of a samples_ by samples_ grid: with 8 samples and one
            // unit per pixel, pixel 0 is probed at 0.0625, 0.1875 and so on up to 0.9375.
            const Point sample{(x + (column + 0.5) / samples_) * unitsPerPixel_,
                               (y + (row + 0.5) / samples_) * unitsPerPixel_};
            inside += shape(sample) ? 1 : 0;
        }
    }
    const double share = static_cast<double>(inside) / (samples_ * samples_);
    if (edges_ == Edges::Hard) {
        return share >= 0.5 ? 1 : 0;
    }
    return share;
}

void CoverageCanvas::Paint(const Shape& shape, Rgba colour) {
    for (int y = 0; y < pixels_; ++y) {
        for (int x = 0; x < pixels_; ++x) {
            const double cover = Coverage(shape, x, y) * colour.alpha;
            if (cover == 0) {
                continue;
            }
            Rgba& pixel = premultiplied_[static_cast<std::size_t>(y) * pixels_ + x];
            // Red 255 covering half of an empty pixel stores red 127.5 and alpha 0.5, from which
            // Pixel returns 255 again.
            pixel.red = pixel.red * (1 - cover) + colour.red * cover;
            pixel.green = pixel.green * (1 - cover) + colour.green * cover;
            pixel.blue = pixel.blue * (1 - cover) + colour.blue * cover;
            pixel.alpha = pixel.alpha * (1 - cover) + cover;
        }
    }
}

Rgba CoverageCanvas::Pixel(int x, int y) const {
    const Rgba& pixel = premultiplied_[static_cast<std::size_t>(y) * pixels_ + x];
    // An unpainted pixel has alpha 0, and dividing by it would give NaN.
    if (pixel.alpha == 0) {
        return pixel;
    }
    return {pixel.red / pixel.alpha, pixel.green / pixel.alpha, pixel.blue / pixel.alpha, pixel.alpha};
}
