#pragma once
// Edition C's look of the reels: its tables, its symbols drawn small on the four-colour
// screen, its triangular payline lamps and its win presentation in small boxes. The spin,
// the paylines and the payout follow the rules every edition shares.

#include "game/game.h"

namespace slots::edition_c {

// Edition C's win messages in small boxes.
extern const WinRoutines kWinC;
// Edition C's symbols.
extern const SpinRoutines kSpinC;

// The constant tables, the coin texts, and the cashier menu on its first entry.
void LoadTablesC(Game& game);
// Draws symbol 2..7 into the current cell viewport (the strips hold no lemon).
void DrawSymbolC(Game& game, int symbol);
// Switches all six lamps off (white); leaves the lamp viewport in force.
void ClearPaylineLampsC(Game& game);
// Lights (magenta) the two lamps of the payline of coin `coin` 1..3; 0 does nothing.
void LightPaylineLampC(Game& game, int coin);

}  // namespace slots::edition_c
