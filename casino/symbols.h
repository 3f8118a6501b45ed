#pragma once

#include "game/game.h"

namespace slots {

// Draws symbol 1..7 into the current cell viewport.
void DrawSymbol(Game& game, int symbol);

}  // namespace slots
