/*
 * Checks 40-bit quotients of unsigned integers against a separately computed exact rounding, then
 * the integer products and the ordering built on them.
 */
#include "ExactFit.h"
#include "controls/Real48.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Real48, QuotientsMatchAnExactRationalRoundingTo40Bits) {
    for (uint32_t dividend : {1u, 2u, 3u, 5u, 7u, 100u, 65535u, 4000000000u})
        for (uint32_t divisor : {1u, 3u, 6u, 7u, 10u, 71u, 300u, 65535u, 4294967295u}) {
            const Real48 quotient = Real48::Quotient(dividend, divisor);
            const ExactFactor expected = RoundedTo40Bits(dividend, divisor);
            EXPECT_EQ(quotient.Significand(), expected.significand) << dividend << " / " << divisor;
            EXPECT_EQ(quotient.Exponent(), -expected.fractionBits) << dividend << " / " << divisor;
        }
}

TEST(Real48, OneSixthRoundsUpWhereADoubleRoundsDown) {
    const Real48 sixth = Real48::Quotient(1, 6);
    EXPECT_GT(sixth.ToDouble(), 1.0 / 6.0);
    // The stored sixth lies just above 1/6, so three of them pass 0.5 and round to 1; an exact
    // half would go to the even 0.
    EXPECT_EQ(sixth.RoundedProduct(3), 1);
    EXPECT_EQ(sixth.RoundedProduct(6), 1);
}

TEST(Real48, ProductsRoundHalvesToTheEvenNeighbour) {
    const Real48 half = Real48::Quotient(1, 2);
    // Halves go both ways: 5 gives 2.5 and falls to 2, 7 gives 3.5 and rises to 4. The last
    // product, 2147483647.5, rounds to a value beyond a signed 32-bit integer.
    const std::pair<uint32_t, int64_t> cases[] = {{1, 0}, {3, 2}, {5, 2}, {7, 4}, {71, 36}, {4294967295u, 2147483648}};
    for (const auto& [factor, rounded] : cases) EXPECT_EQ(half.RoundedProduct(factor), rounded) << factor;
    EXPECT_EQ(Real48::One().RoundedProduct(71), 71);
    EXPECT_EQ(Real48().RoundedProduct(71), 0);
    EXPECT_EQ(Real48::Quotient(0, 5).RoundedProduct(1000), 0);
}

TEST(Real48, OrdersByValue) {
    EXPECT_LT(Real48::Quotient(1, 3), Real48::Quotient(1, 2));
    EXPECT_LT(Real48::Quotient(1, 2), Real48::One());
    // A default-constructed value acts as zero, so it sorts below even a tiny positive quotient.
    EXPECT_LT(Real48(), Real48::Quotient(1, 4000000000u));
    EXPECT_EQ(Real48::Quotient(2, 4), Real48::Quotient(1, 2));
    EXPECT_EQ(Real48::Quotient(7, 7), Real48::One());
    EXPECT_THROW(Real48::Quotient(1, 0), std::domain_error);
}

}  // namespace
