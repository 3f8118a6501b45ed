#pragma once
// The spin: the blur of the nine cells, the three stops, the reveal reel by reel, then the
// payline evaluation and the win presentation.

#include "game/game.h"

namespace slots {

// Spins the reels, evaluates the paylines and presents the win; gives the loop top. With
// no coin on this spin nor on the last one it draws nothing and gives the loop top.
GameStep SpinReels(Game& game);
// One uniform draw from the machine's random source as a stop position 1..19.
int ChooseStop(Game& game);
// Paints the current cell viewport with the tile of blur pass 1..5.
void BlurCell(Game& game, int pass);
// Sets win_coins to the win of the reel window on the coins_played active paylines.
void EvaluatePaylines(Game& game);

}  // namespace slots
