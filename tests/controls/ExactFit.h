#pragma once

#include <cstdint>

// An independent computation of the picture fit by exact rational arithmetic on 128-bit integers,
// to check the control against: the factor maxSide / pictureSide rounded to 40 significant bits
// (ties to even) is significand / 2^fractionBits.
struct ExactFactor {
    uint64_t significand;
    int fractionBits;
};

ExactFactor RoundedTo40Bits(uint64_t numerator, uint64_t denominator);

struct FitSize {
    int64_t width;
    int64_t height;
    bool operator==(const FitSize&) const = default;
};

// The fitted size with each factor rounded to 40 bits.
FitSize FitWith40BitFactors(int width, int height, int maxWidth, int maxHeight);
// The fitted size with the exact factor, and with double arithmetic: what the 40-bit rounding is
// compared with.
FitSize FitExactly(int width, int height, int maxWidth, int maxHeight);
FitSize FitInDoubles(int width, int height, int maxWidth, int maxHeight);
