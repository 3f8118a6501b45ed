// Edition C's label font: every glyph's pixels and advance, the words' widths, and how
// DrawPixelText writes only lit pixels, clipped to the viewport, with its glyph cursor.

#include "edition_c/pixel_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition_c/edition.h"
#include "edition_c/state.h"
#include "platform/error.h"
#include "platform/scripted/scripted_machine.h"

namespace slots::edition_c {
namespace {

// Holds a game on the scripted machine with the screen open for edition C. The tests draw text and
// read it back from the screen's pixels.
class PixelFontTest : public ::testing::Test {
 protected:
  PixelFontTest() { machine.OpenScreen(ProfileId::C); }

  // The rows -1..5 of a 7-pixel-wide area from (x, y), '#' where `colour` is, '.' else.
  std::vector<std::string> Picture(int x, int y, int colour) const {
    std::vector<std::string> rows;
    // Letters fill rows 0 to 4. The extra row on each side is for '$', which reaches into both,
    // and for the tail of 'Q' in row 5.
    for (int dy = -1; dy <= 5; ++dy) {
      std::string row;
      for (int dx = 0; dx < 7; ++dx)
        row += machine.screen().Pixel(x + dx, y + dy) == colour ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

  // Has to stay above `game`, which is built from it: members are initialised in the order they
  // are declared.
  ScriptedMachine machine;
  Game game{machine, EditionC()};
};

TEST_F(PixelFontTest, EveryGlyphLightsItsPixelsAndAdvances) {
  // Rows -1..5, columns 0..6 (the glyph's 5 columns and the two after it).
  const struct {
    char code;
    // Not always the lit width plus a gap: '<' and '>' are both three columns wide, yet they
    // advance by 4 and 6.
    int advance;
    std::vector<std::string> rows;
  } glyphs[] = {
      {'A', 6, {".......", "..#....", ".#.#...", "#...#..", "#####..", "#...#..", "......."}},
      {'C', 6, {".......", ".###...", "#...#..", "#......", "#...#..", ".###...", "......."}},
      {'D', 6, {".......", "####...", "#...#..", "#...#..", "#...#..", "####...", "......."}},
      {'E', 6, {".......", "#####..", "#......", "####...", "#......", "#####..", "......."}},
      {'H', 6, {".......", "#...#..", "#...#..", "#####..", "#...#..", "#...#..", "......."}},
      {'I', 4, {".......", ".#.....", ".#.....", ".#.....", ".#.....", ".#.....", "......."}},
      {'K', 6, {".......", "#...#..", "#..#...", "###....", "#..#...", "#...#..", "......."}},
      {'L', 6, {".......", "#......", "#......", "#......", "#......", "#####..", "......."}},
      {'M', 6, {".......", ".#.#...", "#.#.#..", "#.#.#..", "#.#.#..", "#...#..", "......."}},
      {'N', 6, {".......", "#...#..", "##..#..", "#.#.#..", "#..##..", "#...#..", "......."}},
      {'O', 6, {".......", ".###...", "#...#..", "#...#..", "#...#..", ".###...", "......."}},
      {'P', 6, {".......", "####...", "#...#..", "####...", "#......", "#......", "......."}},
      {'Q', 6, {".......", ".###...", "#...#..", "#...#..", "#.#.#..", ".###...", "...#..."}},
      {'R', 6, {".......", "####...", "#...#..", "####...", "#..#...", "#...#..", "......."}},
      {'S', 6, {".......", ".####..", "#......", ".###...", "....#..", "####...", "......."}},
      {'T', 6, {".......", "#####..", "..#....", "..#....", "..#....", "..#....", "......."}},
      {'U', 6, {".......", "#...#..", "#...#..", "#...#..", "#...#..", ".###...", "......."}},
      {'W', 6, {".......", "#...#..", "#.#.#..", "#.#.#..", "#.#.#..", ".#.#...", "......."}},
      {'Y', 6, {".......", "#...#..", ".#.#...", "..#....", "..#....", "..#....", "......."}},
      {'$', 6, {"..#....", ".####..", "#......", ".###...", "....#..", "####...", "..#...."}},
      {'<', 4, {".......", "..#....", ".#.....", "#......", ".#.....", "..#....", "......."}},
      {'>', 6, {".......", "#......", ".#.....", "..#....", ".#.....", "#......", "......."}},
  };
  // A glyph added to the font fails here until it has an entry in this table.
  EXPECT_EQ(PixelFont().size(), std::size(glyphs));
  for (const auto& g : glyphs) {
    // The last argument fills the viewport with colour 0. Without it the strokes of the previous
    // glyph, drawn at the same place in the same colour, would show up in the next picture.
    machine.screen().SetViewport(0, 0, 319, 199, 0);
    DrawPixelText(game, std::string(1, g.code), 20, 30, 2);
    EXPECT_EQ(Picture(20, 30, 2), g.rows) << "glyph " << g.code;
    // Drawing leaves the cursor where the next glyph would start, with the row and colour of the
    // call.
    EXPECT_EQ(edition_c::StateOf(game).glyph_x, 20 + g.advance) << "glyph " << g.code;
    EXPECT_EQ(edition_c::StateOf(game).glyph_y, 30);
    EXPECT_EQ(edition_c::StateOf(game).glyph_colour, 2);
  }
}

TEST_F(PixelFontTest, WordsHaveTheirWidths) {
  const struct {
    const char* text;
    int width;
  } words[] = {{"CASHIER", 40}, {"<M>ARKER", 46}, {"<P>LAY", 34}, {"<N>EW", 28},
               {"<Q>UIT", 32},  {"AUTOMODE", 48}, {"MARKER", 36}, {"RAISE", 28},
               {"OK", 12},      {"WIN", 16},      {"PAID", 22},   {"$IOO", 22}};
  for (const auto& w : words) {
    EXPECT_EQ(PixelTextWidth(w.text), w.width) << w.text;
    DrawPixelText(game, w.text, 3, 4, 1);
    EXPECT_EQ(edition_c::StateOf(game).glyph_x, 3 + w.width) << w.text;
  }
  // The font has no 'B', and a character without a glyph must throw instead of being skipped.
  EXPECT_THROW(DrawPixelText(game, "B", 0, 0, 1), ProgramError);
}

TEST_F(PixelFontTest, WritesOnlyLitPixelsInTheViewport) {
  Screen& s = machine.screen();
  // Drawn twice in another colour, a word only recolours its strokes.
  s.SetViewport(100, 100, 160, 120, 1);
  DrawPixelText(game, "OK", 2, 4, 3);
  DrawPixelText(game, "OK", 2, 4, 2);
  int cyan = 0;
  int magenta = 0;
  for (int y = 100; y <= 120; ++y) {
    for (int x = 100; x <= 160; ++x) {
      cyan += s.Pixel(x, y) == 1;
      magenta += s.Pixel(x, y) == 2;
      // Colour 3 from the first drawing must be gone completely, which shows that the second one
      // hit exactly the same pixels.
      EXPECT_NE(s.Pixel(x, y), 3) << x << "," << y;
    }
  }
  // O lights 3 + 2 + 2 + 2 + 3 pixels and K lights 2 + 2 + 3 + 2 + 2.
  EXPECT_EQ(magenta, 12 + 11);  // the pixels of O and K
  // The viewport's corners are inclusive, hence 61 by 21. Every pixel outside the strokes must
  // still have the background colour 1.
  EXPECT_EQ(cyan + magenta, 61 * 21);

  // The dollar reaches a row above and a row below the cell.
  s.SetViewport(10, 10, 40, 30, 0);
  DrawPixelText(game, "$", 0, 4, 3);
  // Text positions count from the viewport's corner: the top of the dollar is column 2, row -1, so
  // x is 10 + 2 and y is 10 + 4 - 1. Its foot in row 5 gives y 19.
  EXPECT_EQ(s.Pixel(12, 13), 3);
  EXPECT_EQ(s.Pixel(12, 19), 3);

  // Pixels outside the viewport stay as they were.
  s.SetViewport(0, 0, 319, 199, 0);
  s.SetViewport(50, 50, 52, 52);
  // The first H would span 50 to 54 both ways and is cut at 52. The second starts at x 56 and must
  // not appear at all.
  DrawPixelText(game, "HH", 0, 0, 2);
  for (int y = 40; y < 60; ++y) {
    for (int x = 40; x < 70; ++x) {
      const bool inside = x >= 50 && x <= 52 && y >= 50 && y <= 52;
      if (!inside) {
        EXPECT_EQ(s.Pixel(x, y), 0) << x << "," << y;
      }
    }
  }
  // Proves that something was drawn, since the loop above would also pass on an empty screen.
  EXPECT_EQ(s.Pixel(50, 50), 2);
}

}  // namespace
}  // namespace slots::edition_c
