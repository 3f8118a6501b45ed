#pragma once

#include "game/game.h"

namespace slots {

// Spins the reels, evaluates the paylines and presents the win; gives the loop top.
GameStep SpinReels(Game& game);

}  // namespace slots
