#pragma once
// The key rules every edition's play loop shares: reading a key into key_text and
// key_code, and the poll between spins that acts only on S.

#include <string_view>

#include "game/game.h"

namespace slots {

// True when key_text is `letter` in either case.
bool KeyIs(const Game& game, char letter);

// Waits for a key; key_text is the key, key_code the code of its last character (so the
// arrows, character 0 and scan code 72 or 80, share their codes with H and P).
void ReadKey(Game& game);

// Takes one waiting key, if any, without waiting; only S acts: it runs the edition's
// `set_automode`, which switches AUTOMODE off. Any other key is discarded.
void PollStopKey(Game& game, void (*set_automode)(Game& game));

}  // namespace slots
