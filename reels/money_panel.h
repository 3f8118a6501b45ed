#pragma once

#include "game/game.h"

namespace slots {

// Prints the four account figures where the edition shows them: plays, credits, payoffs,
// marker, in this order, then a line end.
void ShowMoneyPanel(Game& game);

}  // namespace slots
