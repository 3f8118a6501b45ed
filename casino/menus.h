#pragma once
// The casino service menu and the cashier menu. Both are states: each draws itself, reads
// keys until a choice is made and names the state the choice leads to; C and Q leave them
// through WaitForKey.

#include "game/game.h"

namespace slots {

// Account, Information, Play, End Play.
GameStep ServiceMenu(Game& game);
// Incr. Credit, Settle, New Account, Play, Pay Marker.
GameStep CashierMenu(Game& game);
// Draws the box beside the menus that explains the keys (on editions that have one).
void ShowMenuHint(Game& game);
// Clears the service panel; gives the top of the play loop.
GameStep ReturnToPlay(Game& game);

}  // namespace slots
