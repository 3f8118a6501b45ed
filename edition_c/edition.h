#pragma once
// Edition C, as the programs, the page, the tests and the tools take it.

#include "game/game.h"

namespace slots {

const Edition& EditionC();

}  // namespace slots
