#pragma once
// The casino service menu and the cashier menu. Both are states: each draws itself, reads
// keys until a choice is made and names the state the choice leads to; C and Q leave them
// through WaitForKey.

#include <string_view>

#include "game/game.h"

namespace slots {

// Account, Information, Play, End Play.
GameStep ServiceMenu(Game& game);
// Incr. Credit, Settle, New Account, Play, Pay Marker.
GameStep CashierMenu(Game& game);
// Draws the box beside the menus that explains the keys (on editions that have one).
void ShowMenuHint(Game& game);
// The key a tap on screen pixel (x, y) presses: an entry of the menu waiting for a key,
// or the cashier's button; "" for anywhere else.
std::string_view CasinoTapKey(const Game& game, int x, int y);
// Clears the service panel; gives the top of the play loop.
GameStep ReturnToPlay(Game& game);

}  // namespace slots
