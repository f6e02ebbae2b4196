#pragma once

#include "app/BettingView.h"

#include <cstdint>
#include <functional>

// The player's balance in whole dollars: 0 until the first new game. One per process.
extern int32_t Money;

// UTC time of day in milliseconds since midnight; the dice are re-seeded from it before every roll.
using UtcClock = std::function<uint32_t()>;
uint32_t SystemUtcMillisecondsSinceMidnight();

// "Новая игра" and the "Игра" menu command.
void NewGame(BettingView& view);

// "Бросить кости": checks the request, rolls, pays and writes the texts.
void RollRequest(BettingView& view, const UtcClock& clock);
