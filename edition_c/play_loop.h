#pragma once
// The spine of slots-c: start-up over the loaded cabinet picture, its states and what its
// play loop draws in its own shape.

#include "game/game.h"
#include "play/play_loop.h"

namespace slots::edition_c {

// Runs the whole program: start-up, then the states until the program ends.
void StartEditionC(Game& game);

// Edition C's part of the play loop: the coin box, its triangular lamps, the AUTOMODE
// label and the marker raised by the cashier.
extern const PlayRoutines kPlayC;
// Edition C's states: the play loop, the spin and its cashier menu.
extern const StateRoutines kStatesC;

}  // namespace slots::edition_c
