/*
 * Drives Screen through its public calls and compares the whole picture, pixel by pixel, with one
 * computed from a function of (x, y). Pictures with text come from the font tables through
 * GlyphPixel and CellsOver, so cell positions and ink rules are worked out here and not read back
 * from the screen. Tests start by opening a profile, because size, colours, viewport and cursor
 * depend on it, and often paint a background so that a missing or stray write shows. The larger
 * groups are tables of cases run by one parameterized test, with PrintTo and a name function
 * identifying the case that failed.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/font.h"

namespace slots {
namespace {

// The result becomes part of generated test names, where googletest accepts only letters, digits
// and underscores. The "?" is reached only by a value the switch does not list.
const char* Name(ProfileId id) {
  switch (id) {
    case ProfileId::A:
      return "A";
    case ProfileId::B:
      return "B";
    case ProfileId::C:
      return "C";
  }
  return "?";
}

// Returns a new Screen by value, so a test or loop pass that calls this starts with no pixels or
// cursor position left from an earlier one.
Screen Opened(ProfileId id) {
  Screen s;
  s.OpenScreen(id);
  return s;
}

// Paints the whole screen in `colour` and leaves the whole screen as the viewport.
void Paint(Screen& s, int colour) { s.SetViewport(0, 0, s.width() - 1, s.height() - 1, colour); }

// Compares every pixel of the screen with `expected(x, y)`.
::testing::AssertionResult PictureIs(const Screen& s,
                                     const std::function<int(int x, int y)>& expected) {
  int wrong = 0;
  std::ostringstream first;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      const int want = expected(x, y);
      // The increment runs only when the pixel differs, so `wrong` counts all mismatches while the
      // message holds just the first five. Without that limit a wrongly filled 640 x 350 screen
      // would list up to 224000 pixels.
      if (s.Pixel(x, y) != want && wrong++ < 5) {
        first << " (" << x << "," << y << ") is " << int{s.Pixel(x, y)} << " not " << want << ";";
      }
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels wrong:" << first.str();
}

// Both ends count as inside, matching the inclusive corners of Rect and SetViewport.
bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The colour pixel (gx, gy) of a cell shows when `code` is printed in `ink`.
int GlyphPixel(ProfileId id, std::uint8_t code, int gx, int gy, int ink) {
  switch (id) {
    case ProfileId::A:
      // Bit 7 is the leftmost pixel: gx 0 tests 0x80 and gx 7 tests 0x01. The caller must keep gx
      // and gy inside the cell, since gy indexes the glyph's rows unchecked.
      return (GlyphEga(code)[gy] & (0x80 >> gx)) ? ink : 0;
    case ProfileId::C:
      return (GlyphCga(code)[gy] & (0x80 >> gx)) ? ink : 0;
    case ProfileId::B: {
      // `ink` plays no part on this profile; a lit pixel is 1 whatever was asked for.
      const std::uint8_t bits = GlyphMda(code)[gy];
      if (gx < 8) return (bits & (0x80 >> gx)) ? 1 : 0;
      // Only gx 8 gets here. A row's byte has no ninth bit, so bit 0, the one gx 7 tests, is used
      // again.
      return (code >= 176 && code <= 223 && (bits & 1)) ? 1 : 0;
    }
  }
  // No pixel has the value -1, so a profile missing from the switch fails the comparison instead
  // of passing as black.
  return -1;
}

// Expected picture: the cells in `cells` (row, column, code) printed in `ink` over a
// screen of `background`.
struct Cell {
  // Rows and columns count from 1, as in MoveCursor; row 1, column 1 is the top left cell.
  int row;
  int col;
  std::uint8_t code;
};
// The returned function holds its own copies of the profile and the cells, so it stays valid after
// the arguments are gone. Where cells overlap, the first in the list decides the pixel.
std::function<int(int, int)> CellsOver(const Screen& s, std::vector<Cell> cells, int ink,
                                       int background) {
  const Profile p = s.profile();
  return [p, cells, ink, background](int x, int y) {
    for (const Cell& c : cells) {
      // Turns a screen position into one relative to the cell. On profile A with 8 x 14 cells,
      // pixel (163, 310) against row 23, column 21 gives gx = 163 - 160 = 3 and gy = 310 - 308 =
      // 2.
      const int gx = x - p.cell_w * (c.col - 1);
      const int gy = y - p.cell_h * (c.row - 1);
      // Pixels left of or above the cell give negative offsets. This test must come before
      // GlyphPixel, which shifts by gx and indexes by gy.
      if (In(gx, 0, p.cell_w - 1) && In(gy, 0, p.cell_h - 1)) {
        return GlyphPixel(p.id, c.code, gx, gy, ink);
      }
    }
    return background;
  };
}

// --- opening the screen ---------------------------------------------------------------

struct OpenCase {
  ProfileId id;
  int width;
  int height;
  Point centre;
  // The highest colour number of the profile, which text, fill and path colours all take on
  // opening.
  int highest;
};

// googletest finds this overload by argument-dependent lookup and uses it to print the parameter;
// without it a failure would show the struct's raw bytes.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << Name(c.id); }

class OpenScreenTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenScreenTest, ResetsTheDrawingState) {
  const OpenCase& c = GetParam();
  Screen s;
  // Leave state behind on another profile first; opening must reset all of it.
  s.OpenScreen(c.id == ProfileId::C ? ProfileId::A : ProfileId::C);
  // Painting comes before the small viewport because Paint itself sets the viewport to the whole
  // screen and would undo it.
  Paint(s, 1);
  s.SetViewport(10, 10, 20, 20);
  s.SetTextColour(2);
  s.MoveCursor(5, 7);
  s.DrawLine(0, 0, 5, 5, 1);

  s.OpenScreen(c.id);
  EXPECT_EQ(s.width(), c.width);
  EXPECT_EQ(s.height(), c.height);
  // Corners are inclusive, so the last column is width - 1: 639 for a width of 640.
  EXPECT_EQ(s.viewport(), (Rect{0, 0, c.width - 1, c.height - 1}));
  EXPECT_EQ(s.current_point(), c.centre);
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 1);
  EXPECT_EQ(s.text_colour(), c.highest);
  EXPECT_EQ(s.fill_colour(), c.highest);
  EXPECT_EQ(s.path_colour(), c.highest);
  EXPECT_EQ(s.palette(), 1);
  // Colour 1 was painted before reopening, so any pixel kept from the earlier profile would show
  // up here.
  EXPECT_TRUE(PictureIs(s, [](int, int) { return 0; }));
}

INSTANTIATE_TEST_SUITE_P(Profiles, OpenScreenTest,
                         ::testing::Values(OpenCase{ProfileId::A, 640, 350, {320, 175}, 15},
                                           OpenCase{ProfileId::B, 720, 348, {360, 174}, 1},
                                           OpenCase{ProfileId::C, 320, 200, {160, 100}, 3}),
                         [](const auto& info) { return Name(info.param.id); });

// --- colour reduction -----------------------------------------------------------------

struct ColourCase {
  ProfileId id;
  int given;
  int reduced;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << Name(c.id) << " " << c.given; }

class ColourReductionTest : public ::testing::TestWithParam<ColourCase> {};

// The table shows how many bits stay: four on A (36 = 32 + 4 gives 4), one on B (18 is even and
// gives 0), two on C (14 = 8 + 4 + 2 gives 2).
TEST_P(ColourReductionTest, TextColourKeepsTheLowBits) {
  const ColourCase& c = GetParam();
  Screen s = Opened(c.id);
  s.SetTextColour(c.given);
  EXPECT_EQ(s.text_colour(), c.reduced);
  // Setting the text colour sets the fill colour as well, to the same reduced value.
  EXPECT_EQ(s.fill_colour(), c.reduced);
  s.MoveCursor(3, 4);
  s.PrintText("\xdb");  // full block
  // The monochrome screen prints lit text whatever the text colour.
  const int ink = c.id == ProfileId::B ? 1 : c.reduced;
  // When the colour reduces to 0, as 16 does on A, the block is printed in black and the expected
  // picture is a wholly black screen.
  EXPECT_TRUE(PictureIs(s, CellsOver(s, {{3, 4, 219}}, ink, 0)));
}

TEST_P(ColourReductionTest, FillColourKeepsTheLowBits) {
  const ColourCase& c = GetParam();
  Screen s = Opened(c.id);
  // The background must differ from the reduced fill, or a viewport that was never filled would
  // look right. A fill of 1 gets background 0; any other gets 1.
  const int background = c.reduced == 1 ? 0 : 1;
  Paint(s, background);
  s.SetViewport(20, 30, 60, 40, c.given);
  EXPECT_TRUE(PictureIs(
      s, [&](int x, int y) { return In(x, 20, 60) && In(y, 30, 40) ? c.reduced : background; }));
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ColourReductionTest,
    ::testing::Values(ColourCase{ProfileId::A, 36, 4}, ColourCase{ProfileId::A, 20, 4},
                      ColourCase{ProfileId::A, 15, 15}, ColourCase{ProfileId::A, 16, 0},
                      ColourCase{ProfileId::B, 18, 0}, ColourCase{ProfileId::B, 3, 1},
                      ColourCase{ProfileId::C, 6, 2}, ColourCase{ProfileId::C, 14, 2},
                      ColourCase{ProfileId::C, 7, 3}),
    [](const auto& info) {
      // The given colour is added because a profile occurs several times in the table and
      // googletest needs unique names, such as A_36 and A_20.
      return std::string(Name(info.param.id)) + "_" + std::to_string(info.param.given);
    });

TEST(Palette, SelectingOnTheFourColourScreenSetsTheFillColour) {
  Screen s = Opened(ProfileId::C);
  // Opening leaves both colours at 3, so they are first moved to 1. Otherwise the fill of 3
  // expected after SelectPalette would prove nothing, nor would the unchanged text colour.
  s.SetTextColour(1);
  s.SelectPalette(0);
  EXPECT_EQ(s.palette(), 0);
  EXPECT_EQ(s.fill_colour(), 3);
  EXPECT_EQ(s.text_colour(), 1);
  s.SelectPalette(1);
  EXPECT_EQ(s.palette(), 1);
}

// --- viewports ------------------------------------------------------------------------

struct ViewportCase {
  const char* name;
  ProfileId id;
  int x1, y1, x2, y2;  // as given to SetViewport, in either order
  // Empty means the inside keeps its pixels, which is different from 0, which paints it black. The
  // border works the same way.
  std::optional<int> fill;
  std::optional<int> border;
  // Must already be within the profile's colour range, because the expected picture uses it
  // unreduced.
  int background;  // the screen's colour before
  Rect ordered;    // the viewport that results
};

void PrintTo(const ViewportCase& c, std::ostream* os) { *os << c.name; }

class ViewportTest : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(ViewportTest, FillsInsideAndBordersJustOutside) {
  const ViewportCase& c = GetParam();
  Screen s = Opened(c.id);
  Paint(s, c.background);
  // Moves the cursor off its opening position, so that both leaving it alone and homing it later
  // can be seen.
  s.MoveCursor(4, 5);
  s.SetViewport(c.x1, c.y1, c.x2, c.y2, c.fill, c.border);
  EXPECT_EQ(s.viewport(), c.ordered);
  const Rect v = c.ordered;
  const Profile& p = s.profile();
  // The order of the tests matters: the border's range also contains the inside, so the inside has
  // to be decided first.
  auto after_set = [&](int x, int y) {
    if (In(x, v.x1, v.x2) && In(y, v.y1, v.y2)) return p.Reduce(c.fill.value_or(c.background));
    // The border is a ring one pixel outside the viewport. For a whole-screen viewport on A it
    // would lie at x = -1 and x = 640, which PictureIs never asks about, so clipping needs no case
    // of its own.
    if (c.border && In(x, v.x1 - 1, v.x2 + 1) && In(y, v.y1 - 1, v.y2 + 1)) {
      return p.Reduce(*c.border);
    }
    return c.background;
  };
  EXPECT_TRUE(PictureIs(s, after_set));
  EXPECT_EQ(s.cursor_row(), 4);  // setting a viewport leaves the text cursor alone

  // Clearing blacks out the viewport and nothing else, and homes the text cursor.
  s.SetViewport(c.x1, c.y1, c.x2, c.y2, s.profile().HighestColour());
  // The viewport was just refilled in the highest colour because some cases fill with 0, and
  // clearing an already black area would show nothing. That call gave no border, so the first one
  // is still expected around the cleared area.
  s.ClearViewport();
  EXPECT_TRUE(PictureIs(s, [&](int x, int y) {
    return In(x, v.x1, v.x2) && In(y, v.y1, v.y2) ? 0 : after_set(x, y);
  }));
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 1);
}

// After the four corners come fill, border, background and the ordered rectangle; {} stands for no
// fill or no border. "ReducedColours" passes 17 and 34, which end up as 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ViewportTest,
    ::testing::Values(
        // The service panel box: changes x 171..356, y 276..325; clearing x 172..355,
        // y 277..324.
        ViewportCase{"PanelBox", ProfileId::A, 172, 277, 355, 324, 0, 2, 6, {172, 277, 355, 324}},
        ViewportCase{
            "CornersSwapped", ProfileId::A, 355, 324, 172, 277, 0, 2, 6, {172, 277, 355, 324}},
        ViewportCase{
            "CornersMixed", ProfileId::A, 355, 277, 172, 324, 0, 2, 6, {172, 277, 355, 324}},
        ViewportCase{"FillOnly", ProfileId::A, 10, 20, 30, 40, 12, {}, 6, {10, 20, 30, 40}},
        ViewportCase{"BorderOnly", ProfileId::A, 10, 20, 30, 40, {}, 9, 6, {10, 20, 30, 40}},
        ViewportCase{"Neither", ProfileId::A, 10, 20, 30, 40, {}, {}, 6, {10, 20, 30, 40}},
        ViewportCase{"ReducedColours", ProfileId::A, 10, 20, 30, 40, 17, 34, 6, {10, 20, 30, 40}},
        // Borders at the screen's edges are clipped.
        ViewportCase{"WholeScreenA", ProfileId::A, 0, 0, 639, 349, 3, 2, 6, {0, 0, 639, 349}},
        ViewportCase{"TopLeftB", ProfileId::B, 0, 0, 100, 50, 0, 0, 1, {0, 0, 100, 50}},
        ViewportCase{
            "BottomRightB", ProfileId::B, 719, 347, 600, 300, 0, 0, 1, {600, 300, 719, 347}},
        ViewportCase{"PanelB", ProfileId::B, 26, 250, 500, 338, 0, 0, 1, {26, 250, 500, 338}},
        ViewportCase{
            "BottomRightC", ProfileId::C, 200, 150, 319, 199, 1, 2, 3, {200, 150, 319, 199}},
        ViewportCase{"LeftEdgeC", ProfileId::C, 0, 50, 40, 60, 2, 1, 3, {0, 50, 40, 60}}),
    [](const auto& info) { return info.param.name; });

// --- printing -------------------------------------------------------------------------

struct CellCase {
  ProfileId id;
  int row;
  int col;
  Rect cell;  // the pixels of that cell
};

void PrintTo(const CellCase& c, std::ostream* os) {
  *os << Name(c.id) << " row " << c.row << " col " << c.col;
}

class CellPositionTest : public ::testing::TestWithParam<CellCase> {};

// The rectangles are written out by hand, which checks cell positions independently of CellsOver.
// The ink is the highest colour because that is the text colour after opening.
TEST_P(CellPositionTest, FullBlockCoversExactlyItsCell) {
  const CellCase& c = GetParam();
  Screen s = Opened(c.id);
  s.MoveCursor(c.row, c.col);
  s.PrintText("\xdb");
  const int ink = s.profile().HighestColour();
  EXPECT_TRUE(PictureIs(s, [&](int x, int y) {
    return In(x, c.cell.x1, c.cell.x2) && In(y, c.cell.y1, c.cell.y2) ? ink : 0;
  }));
}

// A cell starts at (column - 1) * width and (row - 1) * height. On B, row 24, column 80 starts at
// 79 * 9 = 711 and 23 * 14 = 322. Its 25 rows would need 350 lines but the screen has 348, so row
// 25 loses its last two.
INSTANTIATE_TEST_SUITE_P(
    Profiles, CellPositionTest,
    ::testing::Values(CellCase{ProfileId::A, 23, 21, {160, 308, 167, 321}},
                      CellCase{ProfileId::A, 1, 1, {0, 0, 7, 13}},
                      CellCase{ProfileId::A, 25, 80, {632, 336, 639, 349}},
                      CellCase{ProfileId::B, 1, 1, {0, 0, 8, 13}},
                      CellCase{ProfileId::B, 24, 80, {711, 322, 719, 335}},
                      CellCase{ProfileId::B, 25, 2, {9, 336, 17, 347}},  // cut by the screen
                      CellCase{ProfileId::C, 1, 1, {0, 0, 7, 7}},
                      CellCase{ProfileId::C, 25, 40, {312, 192, 319, 199}}),
    [](const auto& info) {
      return std::string(Name(info.param.id)) + "_" + std::to_string(info.param.row) + "_" +
             std::to_string(info.param.col);
    });

class PrintTest : public ::testing::TestWithParam<ProfileId> {};

// Every pixel of the cell is written: glyph pixels in the ink, the rest black, so text
// over a coloured area sits on black boxes and spaces erase.
TEST_P(PrintTest, OverwritesWholeCellsOverAFilledArea) {
  Screen s = Opened(GetParam());
  const int background = s.profile().HighestColour();
  // On A and C the ink differs from the background (4 against 15, 2 against 3), so glyph, black
  // box and surroundings have three colours. On B ink and background are both 1, and only the
  // black parts of the cells stand out.
  const int ink = GetParam() == ProfileId::A ? 4 : GetParam() == ProfileId::C ? 2 : 1;
  Paint(s, background);
  s.SetTextColour(ink);
  s.MoveCursor(7, 3);
  s.PrintText("A g\xc4\xdb");
  EXPECT_TRUE(
      PictureIs(s, CellsOver(s, {{7, 3, 'A'}, {7, 4, ' '}, {7, 5, 'g'}, {7, 6, 0xc4}, {7, 7, 0xdb}},
                             ink, background)));
  EXPECT_EQ(s.cursor_row(), 7);
  // Five characters from column 3 fill columns 3 to 7, so the cursor rests on 8.
  EXPECT_EQ(s.cursor_col(), 8);
}

// Text goes to its cell whatever the viewport.
TEST_P(PrintTest, IgnoresTheViewport) {
  Screen s = Opened(GetParam());
  // This viewport lies well away from the first cell, and with no fill or border it leaves the
  // screen black.
  s.SetViewport(100, 100, 150, 150);
  s.MoveCursor(1, 1);
  s.PrintText("\xdb");
  EXPECT_TRUE(PictureIs(s, CellsOver(s, {{1, 1, 0xdb}}, s.profile().HighestColour(), 0)));
}

INSTANTIATE_TEST_SUITE_P(Profiles, PrintTest,
                         ::testing::Values(ProfileId::A, ProfileId::B, ProfileId::C),
                         [](const auto& info) { return Name(info.param); });

// The monochrome cell is 9 pixels wide; the 9th column repeats the 8th for codes 176 to
// 223 (so line drawings join up) and is dark for all others.
TEST(MonochromeCell, NinthColumnRule) {
  struct Case {
    std::uint8_t code;
    bool ninth_lit;  // some row of the 9th column is lit
  };
  // 175 and 224 lie just outside the range, 176 and 223 just inside, which pins both limits.
  const std::vector<Case> cases = {
      {'A', false},  // its 8th column is lit, but 'A' is outside 176..223
      {175, false}, {176, true},  {178, true},  {192, true},
      {196, true},  {191, false},  // the corner turns down before the right edge
      {219, true},  {223, true},  {224, false}, {254, false},
  };
  for (const Case& c : cases) {
    // A new screen for each code keeps the previous glyph from lighting pixels in this one.
    Screen s = Opened(ProfileId::B);
    s.MoveCursor(2, 3);
    s.PrintText(std::string(1, static_cast<char>(c.code)));
    EXPECT_TRUE(PictureIs(s, CellsOver(s, {{2, 3, c.code}}, 1, 0))) << "code " << int{c.code};
    // The picture above relies on the rule as written in GlyphPixel; this check uses the table's
    // own answer. Row 2, column 3 covers x 18 to 26 and y 14 to 27, so the ninth column is x = 26.
    bool lit = false;
    for (int y = 14; y < 28; ++y) lit |= s.Pixel(26, y) != 0;
    EXPECT_EQ(lit, c.ninth_lit) << "code " << int{c.code};
  }
  // The full block lights the whole 9 x 14 cell, so a row of them is one solid bar.
  Screen s = Opened(ProfileId::B);
  s.MoveCursor(1, 1);
  s.PrintText("\xdb\xdb\xdb");
  EXPECT_TRUE(PictureIs(s, [](int x, int y) { return x < 27 && y < 14 ? 1 : 0; }));
}

TEST(MonochromeCell, TextIsLitWhateverTheTextColour) {
  // 0 and 2 reduce to 0 on this profile, 1 and 15 to 1; both kinds must print lit.
  for (int colour : {0, 2, 1, 15}) {
    Screen s = Opened(ProfileId::B);
    s.SetTextColour(colour);
    s.MoveCursor(5, 5);
    s.PrintText("Hi");
    EXPECT_TRUE(PictureIs(s, CellsOver(s, {{5, 5, 'H'}, {5, 6, 'i'}}, 1, 0)))
        << "colour " << colour;
  }
}

// Where a string lands: it is moved to the next row first only if it does not fit in the
// rest of the row and is not longer than a whole row; a cell after the last column
// continues on column 1 of the next row.
struct LineCase {
  const char* name;
  ProfileId id;
  int row;
  int col;
  int length;  // characters printed: 'a', 'b', ... repeating
  int first_row;
  int first_col;  // where the first character lands
  int end_row;
  int end_col;  // the text cursor afterwards
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineEndTest : public ::testing::TestWithParam<LineCase> {};

// Whether the string moves to the next row first is given by the table through first_row and
// first_col. The loop applies only the wrap after the last column.
TEST_P(LineEndTest, PlacesTheTextAndTheCursor) {
  const LineCase& c = GetParam();
  Screen s = Opened(c.id);
  s.MoveCursor(c.row, c.col);
  std::string text;
  std::vector<Cell> cells;
  int r = c.first_row;
  int col = c.first_col;
  for (int i = 0; i < c.length; ++i) {
    const char ch = static_cast<char>('a' + i % 26);
    text += ch;
    cells.push_back({r, col, static_cast<std::uint8_t>(ch)});
    // "LongerThanARowWraps" puts 71 of its 81 characters in columns 10 to 80 of row 5 and the
    // other 10 on row 6, which leaves the cursor at column 11.
    if (++col > s.profile().text_cols) {
      col = 1;
      ++r;
    }
  }
  s.PrintText(text);
  EXPECT_EQ(s.cursor_row(), c.end_row);
  EXPECT_EQ(s.cursor_col(), c.end_col);
  EXPECT_TRUE(PictureIs(s, CellsOver(s, cells, s.profile().HighestColour(), 0)));
}

// The pairs sit on either side of the limit: 6 characters from column 75 end exactly at 80 and
// stay, while from column 76 they would need 81 and move. Filling the last column already puts the
// cursor on the next row.
INSTANTIATE_TEST_SUITE_P(
    Profiles, LineEndTest,
    ::testing::Values(LineCase{"Fits", ProfileId::A, 5, 10, 6, 5, 10, 5, 16},
                      LineCase{"FillsTheRow", ProfileId::A, 5, 75, 6, 5, 75, 6, 1},
                      LineCase{"OneTooMany", ProfileId::A, 5, 76, 6, 6, 1, 6, 7},
                      LineCase{"WholeRowMoves", ProfileId::A, 5, 2, 80, 6, 1, 7, 1},
                      LineCase{"LongerThanARowWraps", ProfileId::A, 5, 10, 81, 5, 10, 6, 11},
                      LineCase{"Empty", ProfileId::A, 5, 80, 0, 5, 80, 5, 80},
                      LineCase{"FillsTheRowB", ProfileId::B, 3, 71, 10, 3, 71, 4, 1},
                      LineCase{"OneTooManyB", ProfileId::B, 3, 72, 10, 4, 1, 4, 11},
                      LineCase{"FillsTheRowC", ProfileId::C, 3, 38, 3, 3, 38, 4, 1},
                      LineCase{"OneTooManyC", ProfileId::C, 3, 39, 3, 4, 1, 4, 4},
                      LineCase{"WholeRowMovesC", ProfileId::C, 3, 40, 40, 4, 1, 5, 1},
                      LineCase{"LongerThanARowWrapsC", ProfileId::C, 3, 40, 41, 3, 40, 5, 1}),
    [](const auto& info) { return info.param.name; });

TEST(EndLine, MovesToColumnOneOfTheNextRow) {
  for (ProfileId id : {ProfileId::A, ProfileId::B, ProfileId::C}) {
    Screen s = Opened(id);
    s.MoveCursor(7, 12);
    s.EndLine();
    EXPECT_EQ(s.cursor_row(), 8) << Name(id);
    EXPECT_EQ(s.cursor_col(), 1) << Name(id);
    // Printing one character proves that text really lands where the cursor says, and that EndLine
    // drew nothing.
    s.PrintText("x");
    EXPECT_TRUE(PictureIs(s, CellsOver(s, {{8, 1, 'x'}}, s.profile().HighestColour(), 0)));
  }
}

// --- argument errors ------------------------------------------------------------------

struct ErrorCase {
  const char* name;
  ProfileId id;
  std::function<void(Screen&)> call;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ArgumentErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// The state is first set to values unlike those of a newly opened screen, so a call that throws
// after changing the viewport, cursor or pixels is caught, as is one that resets them.
TEST_P(ArgumentErrorTest, IsAProgramErrorAndChangesNothing) {
  const ErrorCase& c = GetParam();
  Screen s = Opened(c.id);
  s.SetViewport(10, 10, 60, 60, 1);
  s.MoveCursor(3, 4);
  // A copy, not a reference, so it keeps the picture from before the call.
  const std::vector<std::uint8_t> before = s.pixels();
  EXPECT_THROW(c.call(s), ProgramError);
  EXPECT_EQ(s.viewport(), (Rect{10, 10, 60, 60}));
  EXPECT_EQ(s.cursor_row(), 3);
  EXPECT_EQ(s.cursor_col(), 4);
  EXPECT_EQ(s.palette(), 1);
  EXPECT_TRUE(s.pixels() == before);
}

// Equal x or equal y is refused, so a viewport is at least two pixels wide and high. Swapped
// corners are range-checked too, and 348 on B is just one past the last line, 347.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ArgumentErrorTest,
    ::testing::Values(
        ErrorCase{"RowZero", ProfileId::A, [](Screen& s) { s.MoveCursor(0, 1); }},
        ErrorCase{"Row26", ProfileId::A, [](Screen& s) { s.MoveCursor(26, 1); }},
        ErrorCase{"ColumnZero", ProfileId::B, [](Screen& s) { s.MoveCursor(1, 0); }},
        ErrorCase{"Column81", ProfileId::B, [](Screen& s) { s.MoveCursor(1, 81); }},
        ErrorCase{"Column41C", ProfileId::C, [](Screen& s) { s.MoveCursor(1, 41); }},
        ErrorCase{"Row26C", ProfileId::C, [](Screen& s) { s.MoveCursor(26, 40); }},
        ErrorCase{"EqualX", ProfileId::A, [](Screen& s) { s.SetViewport(20, 10, 20, 50, 3, 3); }},
        ErrorCase{"EqualY", ProfileId::B, [](Screen& s) { s.SetViewport(10, 30, 50, 30, 1); }},
        ErrorCase{"NegativeX", ProfileId::A, [](Screen& s) { s.SetViewport(-1, 0, 10, 10, 3); }},
        ErrorCase{"NegativeYSwapped", ProfileId::C,
                  [](Screen& s) { s.SetViewport(0, 10, 10, -1, 3); }},
        ErrorCase{"PastRightA", ProfileId::A, [](Screen& s) { s.SetViewport(0, 0, 640, 10); }},
        ErrorCase{"PastBottomB", ProfileId::B, [](Screen& s) { s.SetViewport(0, 0, 719, 348, 1); }},
        ErrorCase{"PastRightC", ProfileId::C, [](Screen& s) { s.SetViewport(320, 0, 0, 199, 3); }},
        ErrorCase{"IntRangeCorners", ProfileId::A,
                  [](Screen& s) {
                    constexpr int kMin = std::numeric_limits<int>::min();
                    constexpr int kMax = std::numeric_limits<int>::max();
                    // kMin - 1, kMax + 1 and kMax - kMin do not fit in an int, and signed overflow
                    // is undefined, so the range check has to come before any such border or size
                    // arithmetic.
                    s.SetViewport(kMin, kMin, kMax, kMax, 3, 3);
                  }},
        ErrorCase{
            "IntMaxCorner", ProfileId::C,
            [](Screen& s) { s.SetViewport(std::numeric_limits<int>::max(), 0, 0, 10, 3, 3); }},
        ErrorCase{"PaletteOnA", ProfileId::A, [](Screen& s) { s.SelectPalette(0); }},
        ErrorCase{"PaletteOnB", ProfileId::B, [](Screen& s) { s.SelectPalette(1); }},
        ErrorCase{"Palette2OnC", ProfileId::C, [](Screen& s) { s.SelectPalette(2); }}),
    [](const auto& info) { return info.param.name; });

// The largest legal arguments are accepted.
TEST(ArgumentLimits, EdgesOfTheRangesAreAccepted) {
  for (ProfileId id : {ProfileId::A, ProfileId::B, ProfileId::C}) {
    Screen s = Opened(id);
    EXPECT_NO_THROW(s.MoveCursor(25, s.profile().text_cols)) << Name(id);
    EXPECT_NO_THROW(s.MoveCursor(1, 1)) << Name(id);
    // The border of a whole-screen viewport falls entirely off the screen, which is accepted and
    // not an error.
    EXPECT_NO_THROW(s.SetViewport(0, 0, s.width() - 1, s.height() - 1, 1, 1)) << Name(id);
    EXPECT_NO_THROW(s.SetViewport(s.width() - 1, s.height() - 1, 0, 0)) << Name(id);
  }
}

}  // namespace
}  // namespace slots
