#pragma once

#include <cstdint>

// The first millisecond of the day at which a roll shows the wanted dice (each from 1 to 6).
uint32_t ClockFor(int first, int second);
