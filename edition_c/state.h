#pragma once
// Edition C's own variables, beside the state every edition shares, with their period
// names and types.

#include <string>

#include "edition_c/picture_file.h"
#include "game/game.h"

namespace slots::edition_c {

struct StateC : EditionState {
  // The cabinet picture loaded at start-up and for a new account; the program sets where
  // it found it.
  std::string cabinet_picture = kCabinetPictureName;
  // The label font: where the next glyph goes and its colour.
  Number glyph_x = 0;
  Number glyph_y = 0;
  Number glyph_colour = 0;
  Number cashier_item = 0;  // the cashier menu's entry, 1..4
};

// Edition C's state of `game`, made on first use.
StateC& StateOf(Game& game);

}  // namespace slots::edition_c
