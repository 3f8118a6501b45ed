#pragma once

#include "game/game.h"

namespace slots {

// The information pages, shown one after another with their pauses and no key read;
// gives the service menu.
GameStep ShowInformation(Game& game);
// The farewell, then the black screen; gives the end of the program.
GameStep EndPlay(Game& game);

}  // namespace slots
