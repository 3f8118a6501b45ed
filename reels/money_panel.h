#pragma once

#include "game/game.h"

namespace slots {

// Prints the four account figures on the cabinet's counter panels.
void ShowMoneyPanel(Game& game);

}  // namespace slots
