#pragma once

#include "game/game.h"

namespace slots {

// Draws the whole payoff chart; leaves the viewport of strip 10 in force.
void DrawPayoffChart(Game& game);

}  // namespace slots
