#pragma once

#include <string_view>

#include "game/game.h"

namespace slots {

// Draws the whole cabinet except the payoff chart and the lamps. On edition A it leaves
// the text colour at 4 (red) for the opening message.
void DrawCabinet(Game& game);
// Edition A's cabinet and edition B's, which DrawCabinet chooses by the edition's values.
void DrawCabinetA(Game& game);
void DrawCabinetB(Game& game);
// Draws the word "SLOT" into the edition's logo field.
void DrawLogo(Game& game);
// One raised counter panel with its upper-left corner at (x, y) and its label at (row,
// col), followed by the edition's blanks.
void DrawCounterPanel(Game& game, int x, int y, int row, int col, std::string_view label);

}  // namespace slots
