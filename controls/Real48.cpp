#include "controls/Real48.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr uint64_t kHiddenBit = uint64_t(1) << (Real48::kSignificandBits - 1);

// An unsigned 128-bit number, enough for a 40-bit significand times a 32-bit integer.
struct Wide {
    uint64_t high = 0;
    uint64_t low = 0;

    static Wide Product(uint64_t a, uint64_t b) {
        const uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32, b0 = b & 0xFFFFFFFF, b1 = b >> 32;
        const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
        return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (p00 & 0xFFFFFFFF) | (middle << 32)};
    }
    Wide ShiftedRight(int bits) const {
        if (bits == 0) return *this;
        if (bits >= 64) return {0, bits >= 128 ? 0 : high >> (bits - 64)};
        return {high >> bits, low >> bits | high << (64 - bits)};
    }
    // The lowest bits of the number, as a number of its own.
    Wide LowBits(int bits) const {
        if (bits >= 128) return *this;
        if (bits >= 64) return {bits == 64 ? 0 : high & ((uint64_t(1) << (bits - 64)) - 1), low};
        return {0, bits == 0 ? 0 : low & ((uint64_t(1) << bits) - 1)};
    }
    static Wide Power(int bits) {
        return bits >= 64 ? Wide{uint64_t(1) << (bits - 64), 0} : Wide{0, uint64_t(1) << bits};
    }
    auto operator<=>(const Wide&) const = default;
};

}  // namespace

Real48 Real48::One() { return {kHiddenBit, 1 - kSignificandBits}; }

Real48 Real48::Quotient(uint32_t dividend, uint32_t divisor) {
    if (divisor == 0) throw std::domain_error("Real48 division by zero");
    if (dividend == 0) return {};
    // Scale so that 1 <= remainder / denominator < 2, then take one quotient bit at a time.
    uint64_t remainder = dividend, denominator = divisor;
    int exponent = 0;
    while (remainder < denominator) {
        remainder <<= 1;
        --exponent;
    }
    while (remainder >= 2 * denominator) {
        denominator <<= 1;
        ++exponent;
    }
    uint64_t bits = 0;  // the 40 significant bits and one more for rounding
    for (int i = 0; i <= kSignificandBits; ++i) {
        bits <<= 1;
        if (remainder >= denominator) {
            remainder -= denominator;
            bits |= 1;
        }
        remainder <<= 1;
    }
    uint64_t significand = bits >> 1;
    const bool half = bits & 1, beyondHalf = remainder != 0;
    if (half && (beyondHalf || (significand & 1))) ++significand;
    exponent -= kSignificandBits - 1;
    if (significand >> kSignificandBits) {  // rounding carried into a 41st bit
        significand >>= 1;
        ++exponent;
    }
    return {significand, exponent};
}

int64_t Real48::RoundedProduct(uint32_t factor) const {
    if (IsZero()) return 0;
    // Every non-zero value made by One() or Quotient() of 32-bit numbers has fraction bits.
    const Wide product = Wide::Product(significand_, factor);
    const int fractionBits = -exponent_;
    const Wide whole = product.ShiftedRight(fractionBits);
    if (whole.high != 0 || whole.low >> 62 != 0) throw std::overflow_error("Real48 product");
    const auto fraction = product.LowBits(fractionBits) <=> Wide::Power(fractionBits - 1);
    const bool up = fraction > 0 || (fraction == 0 && (whole.low & 1));
    return int64_t(whole.low + (up ? 1 : 0));
}

double Real48::ToDouble() const { return std::ldexp(double(significand_), exponent_); }

std::strong_ordering Real48::operator<=>(const Real48& other) const {
    if (IsZero() || other.IsZero()) return significand_ <=> other.significand_;
    if (exponent_ != other.exponent_) return exponent_ <=> other.exponent_;
    return significand_ <=> other.significand_;
}
