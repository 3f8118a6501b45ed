#pragma once

#include "game/game.h"

namespace slots {

// The casino service menu and the cashier menu; each gives the state its choice leads to.
GameStep ServiceMenu(Game& game);
GameStep CashierMenu(Game& game);

}  // namespace slots
