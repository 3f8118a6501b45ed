#pragma once
// The win presentation every edition runs: the winner message and tone, the count-up of
// an ordinary win into the credits, and the big winners' path with the cashier's melody.
// What an edition draws in its own shape (the winner, paid and big winners' messages) are
// the WinRoutines of its record (`game.record.win`); every other difference is one of its
// values.

#include "game/game.h"

namespace slots {

// Shows and pays win_coins with the routines of the game's record; leaves win_coins at 0.
void PresentWin(Game& game);

}  // namespace slots
