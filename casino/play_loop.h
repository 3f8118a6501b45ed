#pragma once
// The spine of slots-a and slots-b: start-up, the opening, the play loop with its keys
// and AUTOMODE, and the dispatcher that moves the program from state to state.

#include "game/game.h"

namespace slots {

// Runs the whole program on `machine`: start-up, then the states until the program ends.
void StartProgram(Game& game);
// Runs states from `first` until the program ends; hand-overs never add call depth.
void RunStates(Game& game, GameStep first);

void ShowOpening(Game& game);
// One pass of the play loop from its top; gives Spin or (with nothing to spin) LoopTop.
GameStep PlayLoop(Game& game);
// Takes a waiting key, if any; only S (AUTOMODE off) acts.
void PollStopKey(Game& game);
// Waits for a key into key_text and key_code; C and Q leave the current state.
void WaitForKey(Game& game);
// Acts on key_text: A switches AUTOMODE on, S off.
void SetAutomode(Game& game);
// Draws the AUTOMODE indicator as `automode` says.
void ShowAutomodeIndicator(Game& game);

}  // namespace slots
