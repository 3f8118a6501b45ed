#pragma once
// The spin of editions A and B: their symbols and their win presentation in text.

#include "game/game.h"

namespace slots {

// The casino's win messages in text.
extern const WinRoutines kCasinoWin;
// The casino's symbols and win presentation.
extern const SpinRoutines kCasinoSpin;

// Shows and pays win_coins; leaves win_coins at 0.
void PresentCasinoWin(Game& game);
// The spin with the casino's symbols and win presentation; gives the loop top.
GameStep SpinCasinoReels(Game& game);

}  // namespace slots
