#pragma once
// The spin of editions A and B: their symbols and their win presentation in text.

#include "game/game.h"

namespace slots {

// Shows and pays win_coins; leaves win_coins at 0.
void PresentWin(Game& game);
// The spin with the casino's symbols and win presentation; gives the loop top.
GameStep SpinReels(Game& game);

}  // namespace slots
