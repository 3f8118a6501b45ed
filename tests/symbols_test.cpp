#include "casino/symbols.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "platform/error.h"
#include "tests/drawing_fixture.h"

namespace slots {
namespace {

constexpr int kRow = 2;
constexpr int kReel = 2;

// A game with one symbol drawn in the centre cell, read back in cell coordinates.
struct SymbolCell : DrawingGame {
  explicit SymbolCell(EditionId id) : DrawingGame(id) {}

  void Draw(int symbol, int row = kRow, int reel = kReel) {
    SetCell(row, reel, symbol);
    DrawSymbol(game, symbol);
  }
  Rect Cell(int row = kRow, int reel = kReel) const {
    const Tables& t = game.tables;
    return {t.reel_left[reel], t.row_top[row], t.reel_right[reel], t.row_bottom[row]};
  }
  int At(int x, int y, int row = kRow, int reel = kReel) const {
    const Rect c = Cell(row, reel);
    return Pixel(c.x1 + x, c.y1 + y);
  }
  // The cell as hexadecimal colour digits, one line per pixel row, for failure reports.
  std::string Dump() const {
    std::ostringstream out;
    for (int y = 0; y <= 30; ++y) {
      for (int x = 0; x <= 50; ++x) out << "0123456789abcdef"[At(x, y)];
      out << '\n';
    }
    return out.str();
  }
};

TEST(DrawSymbol, EachSymbolShowsItsColoursInsideItsCellOnA) {
  struct Case {
    int symbol;
    std::set<int> present;
    std::set<int> absent;
  };
  const Case cases[] = {
      {1, {14, 0, 6}, {4, 12, 5, 15}},     // lemon: yellow, black pip and rim, brown arc
      {2, {4, 0, 6, 2, 15}, {14, 12, 5}},  // cherries: red, brown stems, green leaf
      {3, {12, 0, 15}, {4, 14, 5}},        // red ball: light red, white highlight
      {4, {5, 0, 15}, {4, 14, 12}},        // plum: magenta, white highlight
      {5, {14, 6, 15}, {0, 4}},            // bell: yellow lines, brown body
      {6, {15, 0, 7}, {4, 14}},            // bar: white frame, grey stripes
      {7, {4, 0}, {14, 15, 12}},           // seven: red, black outline
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("symbol " + std::to_string(c.symbol));
    SymbolCell g(EditionId::A);
    g.Draw(c.symbol);
    const auto colours = g.Colours(g.Cell());
    const int background = g.game.tables.symbol_colours[c.symbol];
    for (int colour : c.present) EXPECT_TRUE(colours.contains(colour)) << "colour " << colour;
    for (int colour : c.absent) EXPECT_FALSE(colours.contains(colour)) << "colour " << colour;
    // No fill ran out into the cell: its corners keep the background.
    for (auto [x, y] : {std::pair{0, 0}, {50, 0}, {0, 30}, {50, 30}}) {
      EXPECT_EQ(g.At(x, y), background) << g.Dump();
    }
    // Nothing was drawn outside the cell or over its black border.
    const Rect cell = g.Cell();
    const auto ring = g.Colours({cell.x1 - 1, cell.y1 - 1, cell.x2 + 1, cell.y1 - 1});
    EXPECT_EQ(ring.size(), 1u);
    EXPECT_TRUE(ring.contains(0));
  }
}

TEST(DrawSymbol, LemonArcRunsFromLowerLeftThroughBottomToUpperRight) {
  SymbolCell g(EditionId::A);
  g.Draw(1);
  bool bottom = false;
  bool upper_right = false;
  for (int y = 0; y <= 30; ++y) {
    for (int x = 0; x <= 50; ++x) {
      if (g.At(x, y) != 6) continue;
      EXPECT_FALSE(x < 25 && y < 15) << "brown in the upper left at " << x << "," << y << "\n"
                                     << g.Dump();
      bottom = bottom || (y > 15 && x > 20 && x < 30);
      upper_right = upper_right || (y < 12 && x > 30);
    }
  }
  EXPECT_TRUE(bottom) << g.Dump();
  EXPECT_TRUE(upper_right) << g.Dump();
  EXPECT_EQ(g.At(17, 12), 0);  // the pip
}

TEST(DrawSymbol, CherryLeafIsAnOutlinePartlyRecolouredGreen) {
  SymbolCell g(EditionId::A);
  g.Draw(2);
  int green = 0;
  int white = 0;
  for (int y = 0; y <= 30; ++y) {
    for (int x = 0; x <= 50; ++x) {
      const int c = g.At(x, y);
      const bool in_leaf = x >= 41 && x <= 46 && y >= 10 && y <= 19;
      if (c == 2) {
        ++green;
        EXPECT_TRUE(in_leaf) << "green at " << x << "," << y << "\n" << g.Dump();
      }
      if (c == 15 && in_leaf) ++white;
    }
  }
  EXPECT_GT(green, 0) << g.Dump();
  EXPECT_GT(white, 0) << g.Dump();         // the slanted strokes stop the recolouring
  EXPECT_EQ(g.At(42, 16), 2);              // the fill's seed on the leaf's left side
  EXPECT_EQ(g.At(43, 15), 1) << g.Dump();  // the inside stays blue: never a solid leaf
  EXPECT_EQ(g.At(43, 16), 1) << g.Dump();
  EXPECT_EQ(g.At(41, 10), 6) << g.Dump();  // the stems keep their brown
  for (auto [x, y] : {std::pair{27, 18}, {22, 10}, {13, 17}}) EXPECT_EQ(g.At(x, y), 15);
}

TEST(DrawSymbol, CherriesLeaveTextColourCyanOnAAndPathColourDarkOnB) {
  {
    SymbolCell g(EditionId::A);
    g.screen().SetTextColour(4);
    for (int symbol = 1; symbol <= 7; ++symbol) {
      if (symbol == 2) continue;
      g.Draw(symbol);
      EXPECT_EQ(g.screen().text_colour(), 4) << "symbol " << symbol;
    }
    g.Draw(2);
    EXPECT_EQ(g.screen().text_colour(), 3);
    EXPECT_EQ(g.screen().path_colour(), 15);  // the leaf's outline is white
    const Rect cell = g.Cell();
    EXPECT_EQ(g.screen().viewport(), cell);  // the cell stays the viewport
  }
  {
    SymbolCell g(EditionId::B);
    EXPECT_EQ(g.screen().path_colour(), 1);
    const int text = g.screen().text_colour();
    // The very first cherries draw the stroke from the stem tip in the initial lit path
    // colour (unseen on the lit cell); every later drawing draws it dark.
    g.Draw(2, 1, 1);
    EXPECT_EQ(g.screen().path_colour(), 0);
    EXPECT_EQ(g.screen().text_colour(), text);
    g.Draw(2, 1, 2);
    EXPECT_EQ(g.At(43, 12, 1, 1), 1) << g.Dump();
    EXPECT_EQ(g.At(43, 12, 1, 2), 0);
  }
}

TEST(DrawSymbol, BarAndSevenHaveTheSameShapeOnBothEditions) {
  for (int symbol : {6, 7}) {
    SCOPED_TRACE("symbol " + std::to_string(symbol));
    SymbolCell a(EditionId::A);
    SymbolCell b(EditionId::B);
    // A's cell in light blue (9), which like every colour of these two symbols shows on the
    // monochrome screen as its lowest bit: the two pictures must then agree pixel by pixel.
    const Rect cell = a.Cell();
    a.screen().SetViewport(cell.x1, cell.y1, cell.x2, cell.y2, 9, 0);
    DrawSymbol(a.game, symbol);
    b.Draw(symbol);
    for (int y = 0; y <= 30; ++y) {
      for (int x = 0; x <= 50; ++x) {
        ASSERT_EQ(b.At(x, y), a.At(x, y) & 1) << x << "," << y << "\n" << b.Dump();
      }
    }
  }
}

TEST(DrawSymbol, ProfileBDrawsDarkOutlinesOnTheLitCell) {
  struct Case {
    int symbol;
    Point dark;  // a pixel that is dark on B
    Point lit;   // a pixel inside the outline that stays lit
  };
  const Case cases[] = {
      {1, {17, 12}, {25, 10}},  // lemon: no fill, the pip
      {3, {20, 11}, {25, 15}},  // red ball: no fill, three dark highlight points
      {4, {25, 15}, {17, 12}},  // plum: dark fill, lit highlight
      {5, {20, 12}, {25, 16}},  // bell: no fills, dark highlight
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("symbol " + std::to_string(c.symbol));
    SymbolCell g(EditionId::B);
    g.Draw(c.symbol);
    EXPECT_EQ(g.At(c.dark.x, c.dark.y), 0) << g.Dump();
    EXPECT_EQ(g.At(c.lit.x, c.lit.y), 1) << g.Dump();
    EXPECT_EQ(g.At(0, 0), 1);
  }
  SymbolCell plum(EditionId::B);
  plum.Draw(4);
  // Aspect 0.6: the plum is 8 pixels high on each side of the centre, not 7.
  EXPECT_EQ(plum.At(25, 7), 0) << plum.Dump();
  EXPECT_EQ(plum.At(25, 6), 1) << plum.Dump();
}

TEST(DrawSymbol, RejectsNumbersOutsideTheSymbols) {
  SymbolCell g(EditionId::A);
  g.SetCell(kRow, kReel, 1);
  EXPECT_THROW(DrawSymbol(g.game, 0), ProgramError);
  EXPECT_THROW(DrawSymbol(g.game, 8), ProgramError);
}

}  // namespace
}  // namespace slots
