/*
 * Makes a game's edition state on first use and afterwards gives that same object, checked to be a
 * StateC.
 */
#include "edition_c/state.h"

#include <memory>

#include "platform/error.h"

namespace slots::edition_c {

StateC& StateOf(Game& game) {
  if (!game.edition_state) game.edition_state = std::make_unique<StateC>();
  auto* state = dynamic_cast<StateC*>(game.edition_state.get());
  if (state == nullptr) Fail("StateOf", "the game holds another edition's state");
  return *state;
}

}  // namespace slots::edition_c
