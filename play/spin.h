#pragma once
// The spin, the same on every edition: the blur of the nine cells, the three stops, the
// reveal reel by reel, then the payline evaluation and the win presentation. Each edition
// brings its own drawing of the symbols (its record's `spin`) and of the win (`win`).

#include <vector>

#include "game/game.h"

namespace slots {

// Spins the reels, evaluates the paylines and presents the win with the routines of the
// game's record; gives the loop top. With no coin on this spin nor on the last one it draws
// nothing and gives the loop top.
GameStep SpinReels(Game& game);
// One uniform draw from the machine's random source as a stop position 1..19.
int ChooseStop(Game& game);
// Makes the machine's next draws the numbers ChooseStop turns into `stops` (1..19 each, in
// the order the spins draw them), for a test or a demonstration; a stop outside 1..19
// Fail()s before any is forced.
void ForceStops(Machine& machine, const std::vector<int>& stops);
// Paints the current cell viewport with the tile of blur pass 1..5.
void BlurCell(Game& game, int pass);
// Sets win_coins to the win of the reel window on the coins_played active paylines.
void EvaluatePaylines(Game& game);
// Queues the 27 notes of the big-win melody and returns at once.
void PlayBigWinMelody(Game& game);

}  // namespace slots
