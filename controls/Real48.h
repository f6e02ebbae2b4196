#pragma once

#include <compare>
#include <cstdint>

// A non-negative real number as the 6-byte real format holds it: a 40-bit significand (a hidden
// leading 1 and 39 stored bits) times a power of two. The fit of a picture control keeps its
// factors in this format, and the 40-bit rounding decides some sizes: 3 x round40(1/6) is just
// above 0.5 and so rounds to 1, where exact or double arithmetic gives 0.
class Real48 {
public:
    static constexpr int kSignificandBits = 40;

    constexpr Real48() = default;  // zero

    static Real48 One();
    // dividend / divisor rounded to the nearest 40-bit value, ties to the even significand, from the
    // exact quotient. divisor must not be 0.
    static Real48 Quotient(uint32_t dividend, uint32_t divisor);

    // The exact product value x factor rounded to the nearest integer, halves to the even neighbour.
    int64_t RoundedProduct(uint32_t factor) const;

    bool IsZero() const { return significand_ == 0; }
    // The value is Significand() x 2^Exponent(); the significand has exactly 40 bits unless zero.
    uint64_t Significand() const { return significand_; }
    int Exponent() const { return exponent_; }
    double ToDouble() const;

    std::strong_ordering operator<=>(const Real48& other) const;
    bool operator==(const Real48& other) const = default;

private:
    constexpr Real48(uint64_t significand, int exponent) : significand_(significand), exponent_(exponent) {}

    uint64_t significand_ = 0;
    int exponent_ = 0;
};
