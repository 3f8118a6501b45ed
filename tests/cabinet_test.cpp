#include "casino/cabinet.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/error.h"
#include "casino/lamps.h"
#include "casino/payoff_chart.h"
#include "casino/symbols.h"
#include "tests/drawing_fixture.h"

namespace slots {
namespace {

// Compares an absolute area with a picture, one character per pixel, each character
// standing for the colour `colours` gives it.
void ExpectPicture(const DrawingGame& g, int x0, int y0, const std::vector<std::string>& rows,
                   const std::map<char, int>& colours) {
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
      EXPECT_EQ(g.Pixel(x0 + c, y0 + r), colours.at(rows[r][c]))
          << "picture at (" << x0 << "," << y0 << "): row " << r << ", column " << c;
    }
  }
}

// The payout digits as the chart draws them, 8 by 10 pixels.
const std::map<char, std::vector<std::string>> kDigits = {
    {'0',
     {"........", "..####..", ".#....#.", ".#....#.", ".#....#.", ".#....#.", ".#....#.",
      ".#....#.", "..####..", "........"}},
    {'1',
     {"........", "...#....", "..##....", "...#....", "...#....", "...#....", "...#....",
      "...#....", "..###...", "........"}},
    {'2',
     {"........", "..####..", ".#....#.", ".....#..", "....#...", "..##....", ".#......",
      ".#......", ".######.", "........"}},
    {'4',
     {"........", ".#...#..", ".#...#..", ".#...#..", ".#...#..", "..#####.", ".....#..",
      ".....#..", ".....#..", "........"}},
    {'5',
     {"........", ".######.", ".#......", ".#......", "..####..", "......#.", "......#.",
      ".#....#.", "..####..", "........"}},
};

// ---- payoff chart ---------------------------------------------------------------------

TEST(PayoffChart, StripsShowSixteenRowsWithOneBlackLineBetween) {
  DrawingGame g(EditionId::A);
  DrawPayoffChart(g.game);
  const int x = 465 + 80;  // a column between the icons and the digits
  for (int k = 1; k <= 10; ++k) {
    const int top = 100 + 17 * (k - 1);
    EXPECT_EQ(g.Pixel(x, top - 1), 0) << "strip " << k;
    for (int y = top; y < top + 16; ++y) EXPECT_EQ(g.Pixel(x, y), 8) << "strip " << k << " y " << y;
  }
  EXPECT_EQ(g.Pixel(x, 116), 0);  // strip 2's border cuts strip 1 to 16 rows
  EXPECT_EQ(g.Pixel(x, 269), 0);
  EXPECT_EQ(g.screen().viewport(), (Rect{465, 253, 605, 268}));  // strip 10
  // The frame: black outer line, light grey, dark grey ring, black ring, light grey panel,
  // then the first strip's border.
  const int frame[] = {0, 7, 7, 7, 8, 0, 7, 7, 0, 8};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(g.Pixel(456 + i, 200), frame[i]) << "x " << 456 + i;
  EXPECT_EQ(g.Pixel(610, 200), 8);
  EXPECT_EQ(g.Pixel(614, 200), 0);
}

TEST(PayoffChart, SevensAndPayoutDigitsArePixelExact) {
  DrawingGame g(EditionId::A);
  DrawPayoffChart(g.game);
  // The first seven of strip 1: its stroke red, its shadow black on the strip's grey.
  ExpectPicture(g, 465 + 9, 100 + 4,
                {"##########o", "##########o", "##o.....##o", "........##o", ".......##o.",
                 "......##o..", ".....##o...", "....##o....", "....##o....", "....##o...."},
                {{'#', 4}, {'o', 0}, {'.', 8}});
  // The payouts, each digit on its black box; only the places a payout uses get a box.
  const std::map<char, int> digit = {{'#', 6}, {'.', 0}};
  struct Payout {
    int strip;
    std::string text;
  };
  for (const Payout& p :
       {Payout{1, "500"}, {2, "150"}, {4, "20"}, {5, "14"}, {8, "10"}, {9, "5"}, {10, "2"}}) {
    SCOPED_TRACE("strip " + std::to_string(p.strip));
    const int top = 100 + 17 * (p.strip - 1);
    const int first = 3 - static_cast<int>(p.text.size());
    for (int place = 0; place < 3; ++place) {
      const int d = 465 + 109 + 10 * place;
      if (place < first) {
        EXPECT_EQ(g.Pixel(d + 3, top + 5), 8) << "no box at place " << place;
      } else {
        ExpectPicture(g, d, top + 3, kDigits.at(p.text[place - first]), digit);
      }
    }
  }
}

TEST(PayoffChart, EveryStripShowsItsIcons) {
  struct Case {
    int strip;
    std::vector<int> colours;
  };
  // A: bars grey with black, bells brown in yellow, plums magenta, red balls light red,
  // cherries red with light magenta highlights and a light green stem.
  const Case a_cases[] = {{1, {4, 0}},      {2, {7, 0}},      {3, {14, 6, 15, 7}}, {4, {14, 6, 15}},
                          {5, {5, 15, 7}},  {6, {5, 15, 0}},  {7, {12, 15, 7}},    {8, {12, 15, 0}},
                          {9, {4, 13, 10}}, {10, {4, 13, 10}}};
  DrawingGame a(EditionId::A);
  DrawPayoffChart(a.game);
  for (const Case& c : a_cases) {
    const int top = 100 + 17 * (c.strip - 1);
    const auto colours = a.Colours({465, top, 465 + 70, top + 15});
    for (int colour : c.colours) {
      EXPECT_TRUE(colours.contains(colour)) << "strip " << c.strip << ", colour " << colour;
    }
  }
  // Only the strips with three icons of a kind have one at centre column 50.
  for (int strip : {4, 6, 8}) {
    const int top = 100 + 17 * (strip - 1);
    EXPECT_NE(a.Pixel(465 + 50, top + 8), 8) << "strip " << strip;
  }
  EXPECT_EQ(a.Pixel(465 + 50, 100 + 17 * 2 + 7), 7);  // strip 3: the bar's grey there
}

TEST(PayoffChart, ProfileBIsLitStripsWithDarkIcons) {
  DrawingGame b(EditionId::B);
  DrawPayoffChart(b.game);
  // Three thin lit rectangles around the strips.
  for (int x : {534, 537, 540}) EXPECT_EQ(b.Pixel(x, 200), 1) << "x " << x;
  for (int x : {535, 536, 538, 539, 541, 542}) EXPECT_EQ(b.Pixel(x, 200), 0) << "x " << x;
  EXPECT_EQ(b.Pixel(544 + 80, 105), 1);  // lit strip
  EXPECT_EQ(b.Pixel(544 + 80, 116), 0);  // black line between strips
  // Digits dark on lit boxes: "5" of 500.
  EXPECT_EQ(b.Pixel(544 + 109, 100 + 3), 1);
  EXPECT_EQ(b.Pixel(544 + 110, 100 + 4), 0);
  // The sevens all dark; the plums filled dark; the red balls only outlined.
  EXPECT_EQ(b.Pixel(544 + 9, 100 + 4), 0);
  EXPECT_EQ(b.Pixel(544 + 14, 168 + 8), 0);
  EXPECT_EQ(b.Pixel(544 + 32, 219 + 9), 1);
  EXPECT_EQ(b.Pixel(544 + 30, 219 + 7), 0);  // the red ball's highlight (c - 2, 7)
  EXPECT_EQ(b.Pixel(544 + 14, 134 + 9), 1);  // the bell filled lit
  EXPECT_EQ(b.screen().viewport(), (Rect{544, 253, 684, 268}));
}

// ---- payline lamps ------------------------------------------------------------------

struct LampCase {
  EditionId id;
  std::vector<std::vector<Point>> lamps;  // absolute centres by coin 1..3
  int unlit;
  int lit;
  Rect viewport_after_clear;
  Rect lamp_viewport;
};

const LampCase kLampCases[] = {
    {EditionId::A,
     {{{195, 165}, {445, 166}}, {{195, 125}, {445, 125}}, {{195, 205}, {445, 206}}},
     6,
     14,
     {190, 80, 450, 260},
     {190, 80, 450, 260}},
    {EditionId::B,
     {{{210, 165}}, {{210, 125}}, {{210, 205}}},
     0,
     1,
     {200, 115, 220, 215},
     {190, 80, 220, 215}},
};

TEST(PaylineLamps, CoinsLightTheirLinesOneAfterAnother) {
  for (const LampCase& c : kLampCases) {
    SCOPED_TRACE(c.id == EditionId::A ? "edition A" : "edition B");
    DrawingGame g(c.id);
    DrawCabinet(g.game);
    LightPaylineLamp(g.game, 3);  // lit before: the clearing must switch it off
    ClearPaylineLamps(g.game);
    EXPECT_EQ(g.screen().viewport(), c.viewport_after_clear);
    for (const auto& line : c.lamps) {
      for (const Point& p : line) EXPECT_EQ(g.Pixel(p.x + 1, p.y + 1), c.unlit);
    }
    if (c.id == EditionId::A) {
      EXPECT_EQ(g.Pixel(195 + 5, 165), 0);  // the black rim
      EXPECT_EQ(g.Pixel(195 + 7, 165), 6);  // the cabinet around it
    }
    for (int coin = 1; coin <= 3; ++coin) {
      LightPaylineLamp(g.game, coin);
      EXPECT_EQ(g.screen().viewport(), c.lamp_viewport);
      for (int line = 1; line <= 3; ++line) {
        for (const Point& p : c.lamps[line - 1]) {
          EXPECT_EQ(g.Pixel(p.x, p.y), line <= coin ? c.lit : c.unlit)
              << "coin " << coin << ", line " << line;
        }
      }
    }
  }
}

TEST(PaylineLamps, CoinZeroDrawsNothingAndKeepsTheViewport) {
  for (EditionId id : {EditionId::A, EditionId::B}) {
    DrawingGame g(id);
    DrawCabinet(g.game);
    ClearPaylineLamps(g.game);
    g.screen().SetViewport(10, 20, 30, 40);
    const auto before = g.screen().pixels();
    LightPaylineLamp(g.game, 0);
    EXPECT_EQ(g.screen().pixels(), before);
    EXPECT_EQ(g.screen().viewport(), (Rect{10, 20, 30, 40}));
    EXPECT_THROW(LightPaylineLamp(g.game, 4), ProgramError);
  }
}

// ---- cabinet --------------------------------------------------------------------------

TEST(Cabinet, EditionAFrameBodyAndBevels) {
  DrawingGame g(EditionId::A);
  g.screen().SetTextColour(15);
  DrawCabinet(g.game);
  EXPECT_EQ(g.screen().text_colour(), 4);  // for the opening message
  struct Probe {
    int x, y, colour;
    const char* what;
  };
  const Probe probes[] = {
      {5, 100, 0, "left of the frame"},
      {8, 100, 7, "the frame's light grey rim"},
      {11, 100, 0, "the frame's black line"},
      {14, 100, 8, "the frame's dark grey band"},
      {17, 100, 0, "the body's border"},
      {100, 300, 6, "the cabinet body"},
      {7, 4, 0, "the upper left mitre"},
      {55, 39, 4, "the maker's box border"},
      {212, 165, 7, "reel area: outer left"},
      {428, 165, 8, "reel area: outer right"},
      {320, 92, 7, "reel area: outer top"},
      {320, 238, 8, "reel area: outer bottom"},
      {217, 165, 8, "reel area: inner left"},
      {423, 165, 7, "reel area: inner right"},
      {320, 97, 8, "reel area: inner top"},
      {320, 233, 7, "reel area: inner bottom"},
      {225, 105, 15, "the white window"},
      {255, 125, 7, "a reel cell"},
      {229, 125, 0, "a reel cell's border"},
      {182, 60, 7, "logo plate: outer left"},
      {454, 60, 8, "logo plate: outer right"},
      {186, 60, 8, "logo plate: inner left"},
      {195, 38, 4, "the S"},
      {193, 63, 0, "the S's lower notch"},
      {251, 46, 0, "the S's upper notch"},
      {210, 46, 0, "the S's upper hole"},
      {350, 54, 0, "the O's hole"},
      {258, 40, 4, "the L"},
      {414, 60, 4, "the T's stem"},
      {190, 29, 11, "the logo field's border"},
      {505, 314, 4, "the cashier button's ring"},
      {518, 306, 4, "the cashier's name plate"},
  };
  for (const Probe& p : probes) EXPECT_EQ(g.Pixel(p.x, p.y), p.colour) << p.what;
  EXPECT_TRUE(ShowsText(g.screen(), 4, 12, "A", 4));
  EXPECT_TRUE(ShowsText(g.screen(), 5, 9, "QUIRVEL", 4));
  EXPECT_TRUE(ShowsText(g.screen(), 6, 9, "PROGRAM", 4));
  EXPECT_TRUE(ShowsText(g.screen(), 23, 62, "C", 7));
  EXPECT_TRUE(ShowsText(g.screen(), 23, 66, " CASHIER ", 4));
  // The counter panels: raised grey plates with black fields and red labels.
  EXPECT_TRUE(ShowsText(g.screen(), 9, 5, std::string(16, ' '), 4));
  EXPECT_TRUE(ShowsText(g.screen(), 11, 5, " CREDITS        ", 4));
  EXPECT_TRUE(ShowsText(g.screen(), 13, 5, " PLAYS          ", 4));
  EXPECT_TRUE(ShowsText(g.screen(), 15, 5, " PAYOFFS        ", 4));
  EXPECT_TRUE(ShowsText(g.screen(), 17, 5, " MARKER         ", 4));
  EXPECT_EQ(g.Pixel(26 + 2, 135 + 11), 7);    // the plate beside the field
  EXPECT_EQ(g.Pixel(26 + 4, 135 + 11), 0);    // its box
  EXPECT_EQ(g.Pixel(26 + 1, 135 + 1), 0);     // its bevel line
  EXPECT_EQ(g.Pixel(26 + 140, 135 + 11), 7);  // the plate's right edge
  EXPECT_EQ(g.Pixel(26 + 141, 135 + 11), 0);  // its border
}

TEST(Cabinet, EditionBIsLitOnDarkWithItsOwnLayout) {
  DrawingGame g(EditionId::B);
  DrawCabinet(g.game);
  struct Probe {
    int x, y, colour;
    const char* what;
  };
  const Probe probes[] = {
      {1, 100, 1, "frame: outer band left, lit"},
      {718, 100, 0, "frame: outer band right"},
      {100, 1, 1, "frame: outer band top, lit"},
      {100, 346, 0, "frame: outer band bottom"},
      {4, 100, 0, "frame: inner band left"},
      {714, 100, 1, "frame: inner band right, lit"},
      {100, 5, 0, "frame: inner band top"},
      {100, 342, 1, "frame: inner band bottom, lit"},
      {1, 1, 0, "frame: the dark mitre"},
      {47, 60, 1, "the maker's box border"},
      {233, 165, 1, "reel area: outer left, lit"},
      {486, 165, 0, "reel area: outer right"},
      {237, 165, 0, "reel area: inner left"},
      {483, 165, 1, "reel area: inner right, lit"},
      {260, 150, 0, "reel area: the dark window"},
      {295, 125, 1, "a reel cell, lit"},
      {269, 125, 0, "a reel cell's border"},
      {231, 29, 1, "the logo field's border"},
      {237, 37, 0, "the S, dark"},
      {235, 50, 1, "the S's outline"},
      {227, 55, 1, "logo plate: lit ring"},
      {229, 55, 0, "logo plate: dark line"},
      {545 + 16, 314, 1, "the cashier button's outer ring"},
      {564, 315, 1, "the cashier's name plate"},
  };
  for (const Probe& p : probes) EXPECT_EQ(g.Pixel(p.x, p.y), p.colour) << p.what;
  EXPECT_TRUE(ShowsText(g.screen(), 4, 10, "A", 1));
  EXPECT_TRUE(ShowsText(g.screen(), 5, 7, "QUIRVEL", 1));
  EXPECT_TRUE(ShowsText(g.screen(), 6, 7, "PROGRAM", 1));
  EXPECT_TRUE(ShowsText(g.screen(), 23, 61, "C", 1));
  EXPECT_TRUE(ShowsText(g.screen(), 23, 64, "CASHIER", 1));
  EXPECT_TRUE(ShowsText(g.screen(), 11, 5, "CREDITS     ", 1));
  EXPECT_TRUE(ShowsText(g.screen(), 17, 5, "MARKER      ", 1));
  // The reel cells come last: the last viewport is the lower right cell.
  EXPECT_EQ(g.screen().viewport(), (Rect{400, 190, 450, 220}));
}

// The start-up picture with a symbol in every reel cell and the top line lit; written to
// /tmp when SLOTS_FRAMES is set, for looking at.
TEST(Cabinet, WholeMachineFrames) {
  for (EditionId id : {EditionId::A, EditionId::B}) {
    DrawingGame g(id);
    DrawCabinet(g.game);
    DrawPayoffChart(g.game);
    ClearPaylineLamps(g.game);
    LightPaylineLamp(g.game, 2);
    const int symbols[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 2, 1}};
    for (int row = 1; row <= 3; ++row) {
      for (int reel = 1; reel <= 3; ++reel) {
        const int symbol = symbols[row - 1][reel - 1];
        g.SetCell(row, reel, symbol);
        DrawSymbol(g.game, symbol);
      }
    }
    // The chart and lamps leave the cabinet's own parts alone.
    EXPECT_TRUE(ShowsText(g.screen(), 11, 5, id == EditionId::A ? " CREDITS" : "CREDITS", 4));
    g.SaveFrameIfAsked(id == EditionId::A ? "cabinet_a" : "cabinet_b");
  }
}

}  // namespace
}  // namespace slots
