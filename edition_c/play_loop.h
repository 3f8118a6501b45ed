#pragma once
// The spine of slots-c: start-up over the loaded cabinet picture, the play loop with its
// coin entry and AUTOMODE label, the coin charge, and the states of the program.

#include "game/game.h"

namespace slots::edition_c {

// Runs the whole program: start-up, then the states until the program ends.
void StartProgram(Game& game);
// Runs one state of edition C to its end and names the next.
GameStep RunState(Game& game, GameStep step);
// One pass of the play loop from its top; gives Spin.
GameStep PlayLoop(Game& game);
// Waits for a key into key_text and key_code; C opens the cashier menu, Q ends the program.
void WaitForKey(Game& game);
// Acts on key_text: A switches AUTOMODE on and shows its label, S off and removes it.
void SetAutomode(Game& game);
// Books one coin played; credits below 1 raise the marker.
void ChargeCoin(Game& game);

}  // namespace slots::edition_c
