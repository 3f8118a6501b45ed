#pragma once
// A game on the scripted machine with its screen opened and its tables loaded, for the
// tests of the cabinet and reel pictures.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "game/game.h"
#include "platform/scripted/scripted_machine.h"
#include "tests/scenario.h"

namespace slots {

struct DrawingGame {
  explicit DrawingGame(EditionId id) : game(machine, scenario::EditionOf(id)) {
    game.record.sketch(game);
  }
  Screen& screen() { return game.screen; }
  int Pixel(int x, int y) const { return machine.screen().Pixel(x, y); }

  // Sets the viewport of cell (row, reel) as the spin's reveal does: filled with the
  // symbol's colour and bordered black.
  void SetCell(int row, int reel, int symbol) {
    const Tables& t = game.tables;
    game.screen.SetViewport(t.reel_left[reel], t.row_top[row], t.reel_right[reel],
                            t.row_bottom[row], t.symbol_colours[symbol], 0);
  }

  // How many pixels of each colour the absolute rectangle holds.
  std::map<int, int> Colours(const Rect& r) const {
    std::map<int, int> count;
    for (int y = r.y1; y <= r.y2; ++y) {
      for (int x = r.x1; x <= r.x2; ++x) ++count[Pixel(x, y)];
    }
    return count;
  }

  // Saves the screen to /tmp when SLOTS_FRAMES is set, for looking at the pictures.
  void SaveFrameIfAsked(const std::string& name) const {
    if (std::getenv("SLOTS_FRAMES") != nullptr) machine.SaveFrame("/tmp/" + name + ".png");
  }

  ScriptedMachine machine;
  Game game;
};

// Whether `text` shows at (row, col) exactly as PrintText draws it in `colour` (the colour
// does not matter on the monochrome screen).
using scenario::ShowsText;

}  // namespace slots
