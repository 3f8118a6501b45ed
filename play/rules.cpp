/*
 * Takes a random number to a reel stop, a stop to the three symbols its column shows, and a filled
 * window to a win. The window is flattened into line cells first, so a payline is three
 * neighbouring entries. Nothing is kept between calls.
 */
#include "play/rules.h"

#include <cmath>
#include <string>

#include "game/symbols.h"
#include "platform/error.h"

namespace slots {

namespace {
// The symbols the payout names, by their numbers on the strips.

// The line_cells entries of reel 1 for the paylines of coins 1, 2 and 3.
constexpr std::array<int, 4> kLineFirstCell = {0, 4, 7, 1};
}  // namespace

int StopFromUniform(double x) {
  // The negated test also catches NaN, for which both comparisons are false.
  if (!(x >= 0 && x < 1)) Fail("ChooseStop", "random number " + std::to_string(x));
  return static_cast<int>(std::floor(x * kStripLength)) + 1;
}

double UniformForStop(int stop) {
  if (stop < 1 || stop > kStripLength) Fail("UniformForStop", "stop " + std::to_string(stop));
  // Stop 10 gives 9.5 / 19 = 0.5, which StopFromUniform turns back into 10; the half keeps clear
  // of the range's edges.
  return (stop - 0.5) / kStripLength;
}

int PositionAbove(int position) {
  const int above = position - 1;
  return above < 1 ? kWrapPosition : above;
}

void SetWindowColumn(ReelWindow& window, const ReelStrips& strips, int reel, int stop) {
  if (reel < 1 || reel > 3 || stop < 1 || stop > kStripLength) {
    Fail("SetWindowColumn", "reel " + std::to_string(reel) + ", stop " + std::to_string(stop));
  }
  // Stop 2 shows position 2 at the bottom, 1 in the centre and, by the wrap, 13 at the top.
  int p = stop;
  window[3][reel] = strips[p][reel];
  p = PositionAbove(p);
  window[2][reel] = strips[p][reel];
  p = PositionAbove(p);
  window[1][reel] = strips[p][reel];
}

ReelWindow WindowFromStops(const ReelStrips& strips, const std::array<int, 3>& stops) {
  ReelWindow window{};
  for (int reel = 1; reel <= 3; ++reel) SetWindowColumn(window, strips, reel, stops[reel - 1]);
  return window;
}

LineCells CopyToLineCells(const ReelWindow& window) {
  LineCells cells{};
  int entry = 1;
  for (int row = 3; row >= 1; --row) {
    for (int reel = 1; reel <= 3; ++reel) cells[entry++] = window[row][reel];
  }
  return cells;
}

int PaylineRow(int coin) {
  constexpr std::array<int, 4> kRow = {0, 2, 1, 3};
  if (coin < 1 || coin > kPaylines) Fail("PaylineRow", "coin " + std::to_string(coin));
  return kRow[coin];
}

int LinePayout(int a, int b, int c, const PayoffTable& payoffs) {
  // The tests run in this order and stop at the first that ends the line.
  if (a == kLemon) return 0;
  int pay = 0;
  if (a == kCherries) pay += 2;
  // Cherries on reels 1 and 2 pay 2 + 3 = 5 whatever reel 3 shows.
  if (a == kCherries && b == kCherries) return pay + 3;
  for (int k = 3; k <= kBar; ++k) {
    if (a == k && b == k && c == k) return pay + static_cast<int>(payoffs[k]);
    // A bar on reel 3 completes a pair of k for the triple's pay; three bars have returned above,
    // so they aren't paid twice.
    if (a == k && b == k && c == kBar) pay += static_cast<int>(payoffs[k]);
  }
  if (a == kSeven && b == kSeven && c == kSeven) pay += static_cast<int>(payoffs[kSeven]);
  return pay;
}

int EvaluateWindow(const ReelWindow& window, int coins, const PayoffTable& payoffs) {
  if (coins < 0 || coins > kPaylines) Fail("EvaluatePaylines", "coins " + std::to_string(coins));
  const LineCells cells = CopyToLineCells(window);
  int win = 0;
  for (int line = 1; line <= coins; ++line) {
    // Coins 1, 2, 3 start at entries 4, 7, 1, which hold the rows PaylineRow gives as 2, 1, 3.
    const int first = kLineFirstCell[line];
    win += LinePayout(cells[first], cells[first + 1], cells[first + 2], payoffs);
  }
  return win;
}

}  // namespace slots
