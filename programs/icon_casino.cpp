// The icon of editions A and B, drawn by their symbol routine; slots-c never links it.

#include "casino/symbols.h"
#include "platform/error.h"
#include "programs/icon.h"

namespace slots {

Icon CasinoIcon(EditionId edition, int size) {
  if (edition == EditionId::C) Fail("CasinoIcon", "edition C has its own symbols");
  constexpr int kSeven = 7;
  SketchMachine machine;
  Game game(machine, Edition(edition));
  machine.OpenScreen(game.edition.profile);
  LoadTables(game);
  const Rect cell = SetSymbolCell(game, 2, 2, kSeven);
  DrawSymbol(game, kSeven);
  return FramedSymbol(game, cell, game.tables.symbol_colours[kSeven], size);
}

}  // namespace slots
