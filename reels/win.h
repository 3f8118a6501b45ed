#pragma once
// The win presentation: the winner message and tone, the count-up of an ordinary win into
// the credits, and the big winners' path with the cashier's melody.

#include "game/game.h"

namespace slots {

// Shows and pays win_coins; leaves win_coins at 0.
void PresentWin(Game& game);
// Queues the 27 notes of the big-win melody and returns at once.
void PlayBigWinMelody(Game& game);

}  // namespace slots
