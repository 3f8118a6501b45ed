#pragma once
// The spine of slots-a and slots-b: start-up, the opening, their states and what their
// play loop draws in their own shape.

#include "game/game.h"
#include "play/play_loop.h"

namespace slots {

// Runs the whole program: start-up, then the states until the program ends.
void StartCasino(Game& game);
// Sets the two menu selections and fills the menu texts.
void LoadMenuTexts(Game& game);

void ShowOpening(Game& game);
// Draws the AUTOMODE indicator as `automode` says.
void ShowAutomodeIndicator(Game& game);

// The casino's part of the play loop: the coin plate of boxes, its payline lamps, the
// AUTOMODE indicator and the credit increase.
extern const PlayRoutines kCasinoPlay;
// Every state of slots-a and slots-b.
extern const StateRoutines kCasinoStates;

}  // namespace slots
