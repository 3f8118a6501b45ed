#pragma once

#include "game/game.h"

namespace slots {

// Runs one state to its end and names the next.
GameStep RunState(Game& game, GameStep step);

}  // namespace slots
