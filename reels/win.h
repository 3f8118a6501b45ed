#pragma once
// The win presentation: the winner message and tone, the count-up of an ordinary win into
// the credits, and the big winners' path with the cashier's melody.

#include "game/game.h"
#include "reels/spin.h"

namespace slots {

// Shows and pays win_coins; leaves win_coins at 0.
void PresentWin(Game& game);
// The spin of editions A and B: their symbols and their win presentation.
GameStep SpinReels(Game& game);

}  // namespace slots
