#pragma once
// The small label font of the four-colour screen: 22 glyphs, letters 5 pixels high (the $
// one row taller above and below, the Q with a tail below), drawn pixel by pixel.

#include <array>
#include <string>
#include <string_view>

#include "game/game.h"

namespace slots::edition_c {

struct PixelGlyph {
  char code;
  int advance;
  // Rows -1..5 of the glyph; in each, columns 0..4: '#' lit, '.' untouched. Empty rows
  // light nothing.
  std::array<std::string_view, 7> rows;
};

inline constexpr int kGlyphTopRow = -1;  // rows[0] is row -1

// The 22 glyphs; the digits 1 and 0 are drawn with I and O.
const std::array<PixelGlyph, 22>& PixelFont();
// The glyph of `code`; a character the font lacks is a programming error.
const PixelGlyph& FindGlyph(char code);
// The width of `text`: the sum of its glyphs' advances.
int PixelTextWidth(std::string_view text);

// The pixels `text` takes with its first glyph's row 0 at `at`: rows -1..5, across its
// width.
Rect PixelTextRect(std::string_view text, Point at);
// `text` as a reader reads it: in a dollar figure, the I and O that draw 1 and 0 are
// digits ("$IOO" reads "$100").
std::string ReadablePixelText(std::string_view text);

// Draws `text` with its first glyph's row 0 at (x, y) of the current viewport in
// `colour`: sets the glyph cursor, plots only the lit pixels (clipped to the viewport) and
// leaves glyph_x after the last glyph. The screen notes the words for a screen reader.
void DrawPixelText(Game& game, std::string_view text, int x, int y, int colour);

}  // namespace slots::edition_c
