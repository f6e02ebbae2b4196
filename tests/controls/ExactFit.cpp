/*
 * Fits a picture into a box by taking a factor for each side, choosing the smaller and multiplying
 * both sides by it, with halves rounded to even. Fit does this in integer fractions, with factors
 * either exact or first rounded to 40 bits; FitInDoubles repeats the same steps in floating point.
 */
#include "ExactFit.h"

#include <cmath>

namespace {

using Wide = unsigned __int128;

// numerator / denominator to the nearest integer, halves to even.
int64_t RoundHalfEven(Wide numerator, Wide denominator) {
    // Doubling the remainder compares it with one half without leaving integers: 5 / 2 stays at 2,
    // 7 / 2 goes up to 4.
    const Wide whole = numerator / denominator, twiceRest = 2 * (numerator % denominator);
    const bool up = twiceRest > denominator || (twiceRest == denominator && (whole & 1));
    return int64_t(whole + (up ? 1 : 0));
}

struct Fraction {
    Wide numerator;
    Wide denominator;
};

// The factor of one side as a fraction; 1 when the box side exceeds the picture side (or both are 0).
Fraction SideFactor(int side, int maxSide, bool rounded) {
    if (maxSide > side || side == 0) return {1, 1};
    if (!rounded) return {Wide(maxSide), Wide(side)};
    const ExactFactor factor = RoundedTo40Bits(uint64_t(maxSide), uint64_t(side));
    return {factor.significand, Wide(1) << factor.fractionBits};
}

FitSize Fit(int width, int height, int maxWidth, int maxHeight, bool rounded) {
    const Fraction byWidth = SideFactor(width, maxWidth, rounded), byHeight = SideFactor(height, maxHeight, rounded);
    // Compares the fractions by cross-multiplying, so nothing is rounded. With int sides the
    // rounded factors need at most about 110 bits here, which fits in Wide.
    const bool widthFactorSmaller =
        byWidth.numerator * byHeight.denominator <= byHeight.numerator * byWidth.denominator;
    const Fraction factor = widthFactorSmaller ? byWidth : byHeight;
    return {RoundHalfEven(Wide(width) * factor.numerator, factor.denominator),
            RoundHalfEven(Wide(height) * factor.numerator, factor.denominator)};
}

}  // namespace

ExactFactor RoundedTo40Bits(uint64_t numerator, uint64_t denominator) {
    // Zero would never reach 2^39, so the first loop below would not end.
    if (numerator == 0) return {0, 0};
    // The smallest shift that puts numerator * 2^shift / denominator at 2^39 or more.
    int shift = 0;
    while ((Wide(numerator) << shift) < (Wide(denominator) << 39)) ++shift;
    while ((Wide(numerator) << shift) >= (Wide(denominator) << 40)) --shift;
    Wide significand = Wide(RoundHalfEven(Wide(numerator) << shift, denominator));
    // Rounding up can carry to exactly 2^40, which is 41 bits. Halving it and lowering the shift
    // keeps the value.
    if (significand >> 40) {
        significand >>= 1;
        --shift;
    }
    return {uint64_t(significand), shift};
}

FitSize FitWith40BitFactors(int width, int height, int maxWidth, int maxHeight) {
    return Fit(width, height, maxWidth, maxHeight, true);
}

FitSize FitExactly(int width, int height, int maxWidth, int maxHeight) {
    return Fit(width, height, maxWidth, maxHeight, false);
}

FitSize FitInDoubles(int width, int height, int maxWidth, int maxHeight) {
    const double byWidth = maxWidth > width || width == 0 ? 1.0 : double(maxWidth) / width;
    const double byHeight = maxHeight > height || height == 0 ? 1.0 : double(maxHeight) / height;
    const double factor = byWidth <= byHeight ? byWidth : byHeight;
    return {int64_t(std::nearbyint(width * factor)), int64_t(std::nearbyint(height * factor))};
}
