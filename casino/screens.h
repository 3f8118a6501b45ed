#pragma once

#include "game/game.h"

namespace slots {

// The information pages; gives the service menu.
GameStep ShowInformation(Game& game);
// The farewell; gives the end of the program.
GameStep EndPlay(Game& game);

}  // namespace slots
