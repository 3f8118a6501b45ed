#pragma once
// What editions A and B draw of the spin: their symbols and their win messages in text.

#include "game/game.h"

namespace slots {

// The casino's win messages in text.
extern const WinRoutines kCasinoWin;
// The casino's symbols.
extern const SpinRoutines kCasinoSpin;

}  // namespace slots
