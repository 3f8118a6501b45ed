/*
 * Reads a key into the game state and compares letters against key_text, which other code may also
 * fill without going through ReadKey.
 */
#include "play/keys.h"

#include <cctype>

namespace slots {

// An empty key_text or a two-character key such as an arrow matches no letter.
bool KeyIs(const Game& game, char letter) {
  const std::string& key = game.state.key_text;
  return key.size() == 1 && std::toupper(static_cast<unsigned char>(key[0])) ==
                                std::toupper(static_cast<unsigned char>(letter));
}

void ReadKey(Game& game) {
  GameState& s = game.state;
  game.machine.SpeakChanges();
  s.key_text = game.machine.WaitKey();
  s.key_code = static_cast<Integer>(static_cast<unsigned char>(s.key_text.back()));
}

}  // namespace slots
