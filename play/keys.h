#pragma once
// The key rules every edition shares: reading a key into key_text and key_code.

#include "game/game.h"

namespace slots {

// True when key_text is `letter` in either case.
bool KeyIs(const Game& game, char letter);

// Says what changed on the screen, then waits for a key; key_text is the key, key_code the
// code of its last character (so the arrows, character 0 and scan code kScanUp or kScanDown
// of platform/key_buffer.h, share their codes with H and P).
void ReadKey(Game& game);

}  // namespace slots
