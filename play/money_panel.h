#pragma once

#include "game/game.h"

namespace slots {

// Prints the four account figures where the edition shows them: plays, credits, payoffs,
// marker, in this order, then a line end.
void ShowMoneyPanel(Game& game);
// Opens a new account, $100 of credit on a $100 marker with both counters at 0, and shows
// its figures.
void OpenAccount(Game& game);

}  // namespace slots
