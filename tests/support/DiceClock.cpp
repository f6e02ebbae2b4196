/*
 * Tries seeds from 0 upwards until the two draws after seeding give the wanted dice in order.
 */
#include "DiceClock.h"

#include "app/RandomSource.h"

uint32_t ClockFor(int first, int second) {
    for (uint32_t ms = 0;; ++ms) {
        Randomize(ms);
        const int a = static_cast<int>(Random(6)) + 1;
        const int b = static_cast<int>(Random(6)) + 1;
        if (a == first && b == second) return ms;
    }
}
