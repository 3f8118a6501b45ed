#pragma once

#include "game/game.h"

namespace slots {

// Switches all payline lamps off; leaves the lamp viewport in force.
void ClearPaylineLamps(Game& game);
// Lights the lamps of the payline that coin number `coins_played` activated (0: nothing).
void LightPaylineLamp(Game& game, int coins_played);

}  // namespace slots
