#pragma once

#include "game/game.h"

namespace slots {

// Runs `game` from its edition's start routine until it ends, or until the player closes
// the window or page, which shuts the machine down too.
void RunGame(Game& game);

}  // namespace slots
