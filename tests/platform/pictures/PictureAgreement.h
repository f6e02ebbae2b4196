#pragma once

#include <QImage>

// How alike two renderings of one drawing look, from 0 (nothing in common) to 1 (the same), in a way
// that neither anti-aliasing nor the renderers' choice of margins and picture size can sway: each
// picture is cut to the box of its non-white content, both are scaled smoothly to one small size,
// and the structural similarity (SSIM) of their red, green and blue channels is averaged over
// overlapping 8 x 8 windows.
double PictureAgreement(const QImage& rendering, const QImage& reference);
