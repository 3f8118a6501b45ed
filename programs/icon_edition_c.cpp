// The icon of edition C, drawn by its own symbol routine on the four-colour screen.

#include "edition_c/reels.h"
#include "programs/icon.h"

namespace slots {

Icon EditionCIcon(int size) {
  constexpr int kSeven = 7;
  SketchMachine machine;
  Game game(machine, Edition(EditionId::C));
  machine.OpenScreen(ProfileId::C);
  edition_c::LoadTables(game);
  game.screen.SelectPalette(1);
  const Rect cell = SetSymbolCell(game, 2, 2, kSeven);
  edition_c::DrawSymbol(game, kSeven);
  return FramedSymbol(game, cell, game.tables.symbol_colours[kSeven], size);
}

}  // namespace slots
