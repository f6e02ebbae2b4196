/*
 * Each draw advances one shared seed, so equal seeds replay equal rolls.
 */
#include "app/RandomSource.h"

uint32_t RandSeed = 0;

void Randomize(uint32_t millisecondsSinceMidnight) { RandSeed = millisecondsSinceMidnight; }

uint32_t Random(uint32_t n) {
    RandSeed = RandSeed * 134775813u + 1u;  // unsigned arithmetic wraps mod 2^32
    // Widening keeps the product's high half: stepped seed 2^31 with n = 6 gives 3.
    return static_cast<uint32_t>((static_cast<uint64_t>(RandSeed) * n) >> 32);
}
