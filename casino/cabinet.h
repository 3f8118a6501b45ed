#pragma once

#include "game/game.h"

namespace slots {

// Draws the whole cabinet except the payoff chart and the lamps.
void DrawCabinet(Game& game);

}  // namespace slots
