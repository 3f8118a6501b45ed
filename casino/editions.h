#pragma once
// Editions A and B, as the programs, the page, the tests and the tools take them.

#include "game/game.h"

namespace slots {

const Edition& EditionA();
const Edition& EditionB();

}  // namespace slots
