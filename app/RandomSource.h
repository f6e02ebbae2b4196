#pragma once

#include <cstdint>

// The process-wide seed of the dice.
extern uint32_t RandSeed;

// Re-seeds from a time of day given in milliseconds since midnight.
void Randomize(uint32_t millisecondsSinceMidnight);

// A linear congruential step, then the upper half of seed * n: an integer in 0 .. n-1.
uint32_t Random(uint32_t n);
