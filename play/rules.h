#pragma once
// The rules of the reels as pure functions on plain data: where a reel stops, what the
// window shows for three stops, and what a payline and a whole spin pay. Every edition
// plays by these rules on its own strips and payoff table; nothing here draws, sounds or
// touches the machine.

#include <array>

#include "game/state.h"

namespace slots {

inline constexpr int kStripLength = 19;  // positions 1..19 on every reel
// The position shown above position 1. The strips wrap here, not at 19: the centre row
// never shows position 19 and shows 13 twice as often as the others.
inline constexpr int kWrapPosition = 13;
inline constexpr int kPaylines = 3;

// The same shapes as the game's tables: 1-based, index 0 unused.
using ReelStrips = std::array<std::array<Integer, 4>, kStripLength + 1>;  // [pos][reel]
using ReelWindow = std::array<std::array<Integer, 4>, 4>;                 // [row][reel]
using PayoffTable = std::array<Number, 8>;                                // [symbol]
// The window rows bottom, centre, top in entries 1..3, 4..6, 7..9 (entry 0 unused).
using LineCells = std::array<Integer, 10>;

// The stop of one reel for a uniform number x in [0,1): the integer part of x * 19, plus 1.
int StopFromUniform(double x);
// The uniform number StopFromUniform turns into `stop` (1..19): the middle of its range.
double UniformForStop(int stop);

// The strip position shown just above `position`.
int PositionAbove(int position);

// Fills the window column of `reel` for a reel stopped at `stop`: the stop at the bottom
// row, the position above it in the centre row, the one above that in the top row.
void SetWindowColumn(ReelWindow& window, const ReelStrips& strips, int reel, int stop);

// The window for the stops of reels 1, 2 and 3.
ReelWindow WindowFromStops(const ReelStrips& strips, const std::array<int, 3>& stops);

// The window copied row by row, bottom row first, each from reel 1 to reel 3.
LineCells CopyToLineCells(const ReelWindow& window);

// The window row that the payline of coin `coin` (1..3) reads: 2 (centre), 1 (top),
// 3 (bottom).
int PaylineRow(int coin);

// What one payline pays for the symbols a, b, c on reels 1, 2 and 3.
int LinePayout(int a, int b, int c, const PayoffTable& payoffs);

// The win of a spin: the payouts of the paylines of coins 1..`coins` summed.
int EvaluateWindow(const ReelWindow& window, int coins, const PayoffTable& payoffs);

}  // namespace slots
