/*
 * Draws labels from glyph patterns kept as text and works out their size and readable wording.
 * Drawing, measuring and the rectangle all go through FindGlyph, so they agree on each advance and
 * reject the same characters. DrawPixelText keeps its cursor and colour in edition C's state,
 * plots in viewport coordinates, and then reports the visible rectangle and the readable words to
 * the screen.
 */
#include "edition_c/pixel_font.h"

#include <algorithm>
#include <string>

#include "edition_c/state.h"
#include "platform/error.h"

namespace slots::edition_c {

const std::array<PixelGlyph, 22>& PixelFont() {
  //                      row -1   row 0    row 1    row 2    row 3    row 4    row 5
  static constexpr std::array<PixelGlyph, 22> kFont = {{
      {'A', 6, {"", "..#..", ".#.#.", "#...#", "#####", "#...#", ""}},
      {'C', 6, {"", ".###.", "#...#", "#....", "#...#", ".###.", ""}},
      {'D', 6, {"", "####.", "#...#", "#...#", "#...#", "####.", ""}},
      {'E', 6, {"", "#####", "#....", "####.", "#....", "#####", ""}},
      {'H', 6, {"", "#...#", "#...#", "#####", "#...#", "#...#", ""}},
      {'I', 4, {"", ".#...", ".#...", ".#...", ".#...", ".#...", ""}},
      {'K', 6, {"", "#...#", "#..#.", "###..", "#..#.", "#...#", ""}},
      {'L', 6, {"", "#....", "#....", "#....", "#....", "#####", ""}},
      {'M', 6, {"", ".#.#.", "#.#.#", "#.#.#", "#.#.#", "#...#", ""}},
      {'N', 6, {"", "#...#", "##..#", "#.#.#", "#..##", "#...#", ""}},
      {'O', 6, {"", ".###.", "#...#", "#...#", "#...#", ".###.", ""}},
      {'P', 6, {"", "####.", "#...#", "####.", "#....", "#....", ""}},
      {'Q', 6, {"", ".###.", "#...#", "#...#", "#.#.#", ".###.", "...#."}},
      {'R', 6, {"", "####.", "#...#", "####.", "#..#.", "#...#", ""}},
      {'S', 6, {"", ".####", "#....", ".###.", "....#", "####.", ""}},
      {'T', 6, {"", "#####", "..#..", "..#..", "..#..", "..#..", ""}},
      {'U', 6, {"", "#...#", "#...#", "#...#", "#...#", ".###.", ""}},
      {'W', 6, {"", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#.", ""}},
      {'Y', 6, {"", "#...#", ".#.#.", "..#..", "..#..", "..#..", ""}},
      {'$', 6, {"..#..", ".####", "#....", ".###.", "....#", "####.", "..#.."}},
      {'<', 4, {"", "..#..", ".#...", "#....", ".#...", "..#..", ""}},
      {'>', 6, {"", "#....", ".#...", "..#..", ".#...", "#....", ""}},
  }};
  return kFont;
}

const PixelGlyph& FindGlyph(char code) {
  for (const PixelGlyph& glyph : PixelFont()) {
    if (glyph.code == code) return glyph;
  }
  // The cast keeps a byte above 127 from showing as a negative number where char is signed.
  Fail("DrawPixelText", "the label font has no glyph for character " +
                            std::to_string(static_cast<unsigned char>(code)));
}

int PixelTextWidth(std::string_view text) {
  int width = 0;
  for (char c : text) width += FindGlyph(c).advance;
  return width;
}

Rect PixelTextRect(std::string_view text, Point at) {
  // Both corners are inside the rectangle, hence the - 1. "WIN" is 6 + 4 + 6 = 16 wide, so at (14,
  // 4) it takes x 14..29 and y 3..9.
  return {at.x, at.y + kGlyphTopRow, at.x + PixelTextWidth(text) - 1, at.y + 5};
}

std::string ReadablePixelText(std::string_view text) {
  std::string out(text);
  bool figure = false;
  for (char& c : out) {
    if (c == '$') {
      figure = true;
    } else if (figure && c == 'I') {
      c = '1';
    } else if (figure && c == 'O') {
      c = '0';
    } else {
      figure = false;
    }
  }
  return out;
}

void DrawPixelText(Game& game, std::string_view text, int x, int y, int colour) {
  StateC& s = StateOf(game);
  s.glyph_x = static_cast<Number>(x);
  s.glyph_y = static_cast<Number>(y);
  s.glyph_colour = static_cast<Number>(colour);
  for (char c : text) {
    const PixelGlyph& glyph = FindGlyph(c);
    const int gx = static_cast<int>(s.glyph_x);
    const int gy = static_cast<int>(s.glyph_y);
    for (int row = 0; row < static_cast<int>(glyph.rows.size()); ++row) {
      const std::string_view pixels = glyph.rows[row];
      for (int dx = 0; dx < static_cast<int>(pixels.size()); ++dx) {
        if (pixels[dx] == '#') {
          // `row` counts from 0 in the pattern, and kGlyphTopRow shifts it so that rows[1] lands
          // on the given y.
          game.screen.PlotPoint(gx + dx, gy + row + kGlyphTopRow, static_cast<int>(s.glyph_colour));
        }
      }
    }
    s.glyph_x += static_cast<Number>(glyph.advance);
  }
  // Only what the viewport let through shows.
  const Rect view = game.screen.viewport();
  // Plotting counts from the viewport's corner but the noted rectangle counts in screen pixels, so
  // the corner is added first. With the viewport at (100, 50), "WIN" at (14, 4) is noted at x
  // 114..129 and y 53..59, before the cut to the viewport.
  const Rect drawn = PixelTextRect(text, {view.x1 + x, view.y1 + y});
  game.screen.NoteWords({std::max(drawn.x1, view.x1), std::max(drawn.y1, view.y1),
                         std::min(drawn.x2, view.x2), std::min(drawn.y2, view.y2)},
                        ReadablePixelText(text), colour);
}

}  // namespace slots::edition_c
