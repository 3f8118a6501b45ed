#pragma once
// The play loop every edition runs: automatic play, the coin entry with its keys, the
// AUTOMODE switch and the coin charge. What an edition draws in its own shape (the coin
// plate, the payline lamps, the AUTOMODE indicator) and how it extends the credit are the
// PlayRoutines of its record (`game.record.play`); every other difference is one of its
// values.

#include "game/game.h"

namespace slots {

// One pass of the play loop from its top; gives Spin.
GameStep PlayLoop(Game& game);
// Takes a waiting key, if any, without waiting; only S (AUTOMODE off) acts.
void PollStopKey(Game& game);
// Waits for a key into key_text and key_code; C opens the edition's menu and Q ends the
// program, each by leaving the current state.
void WaitForKey(Game& game);
// Acts on key_text: A switches AUTOMODE on, S off, each shown by the indicator.
void SetAutomode(Game& game);
// Books one coin played; a charge that leaves the credits below 1 extends the credit.
void ChargeCoin(Game& game);

}  // namespace slots
