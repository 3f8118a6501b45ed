#include "casino/payoff_chart.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "casino/casino_values.h"
#include "platform/error.h"

namespace slots {

namespace {

enum class Icon { Seven, Bar, Bell, Plum, RedBall, Cherry };

// The icons of a strip with the x each one is drawn at (the seven's and bar's left edge,
// the centre column of the others), and the payout shown on the right.
struct StripIcon {
  Icon icon;
  int x;
};
struct Strip {
  std::vector<StripIcon> icons;
  int payout;
};

const std::vector<Strip>& Strips() {
  static const std::vector<Strip> strips = {
      {{{Icon::Seven, 9}, {Icon::Seven, 27}, {Icon::Seven, 45}}, 500},
      {{{Icon::Bar, 8}, {Icon::Bar, 26}, {Icon::Bar, 45}}, 150},
      {{{Icon::Bell, 14}, {Icon::Bell, 32}, {Icon::Bar, 45}}, 20},
      {{{Icon::Bell, 14}, {Icon::Bell, 32}, {Icon::Bell, 50}}, 20},
      {{{Icon::Plum, 14}, {Icon::Plum, 32}, {Icon::Bar, 45}}, 14},
      {{{Icon::Plum, 14}, {Icon::Plum, 32}, {Icon::Plum, 50}}, 14},
      {{{Icon::RedBall, 14}, {Icon::RedBall, 32}, {Icon::Bar, 45}}, 10},
      {{{Icon::RedBall, 14}, {Icon::RedBall, 32}, {Icon::RedBall, 50}}, 10},
      {{{Icon::Cherry, 12}, {Icon::Cherry, 30}}, 5},
      {{{Icon::Cherry, 12}}, 2},
  };
  return strips;
}

// The seven icon whose left edge is x = 9, by row: the runs of its stroke and the pixel of
// its shadow on the right.
struct SevenRow {
  int y;
  std::vector<std::pair<int, int>> stroke;
  std::vector<int> shadow;
};
const std::vector<SevenRow>& SevenRows() {
  static const std::vector<SevenRow> rows = {
      {4, {{9, 18}}, {19}},   {5, {{9, 18}}, {19}},   {6, {{9, 10}, {17, 18}}, {11, 19}},
      {7, {{17, 18}}, {19}},  {8, {{16, 17}}, {18}},  {9, {{15, 16}}, {17}},
      {10, {{14, 15}}, {16}}, {11, {{13, 14}}, {15}}, {12, {{13, 14}}, {15}},
      {13, {{13, 14}}, {15}},
  };
  return rows;
}

// The payout digits, 8 wide by 10 high with empty rows 0 and 9: the lit columns of rows
// 1 to 8 as runs. Only the digits the chart shows are drawn.
using DigitRow = std::vector<std::pair<int, int>>;
const std::vector<DigitRow>& DigitGlyph(int digit) {
  static const std::vector<DigitRow> zero = {{{2, 5}},         {{1, 1}, {6, 6}}, {{1, 1}, {6, 6}},
                                             {{1, 1}, {6, 6}}, {{1, 1}, {6, 6}}, {{1, 1}, {6, 6}},
                                             {{1, 1}, {6, 6}}, {{2, 5}}};
  static const std::vector<DigitRow> one = {{{3, 3}}, {{2, 3}}, {{3, 3}}, {{3, 3}},
                                            {{3, 3}}, {{3, 3}}, {{3, 3}}, {{2, 4}}};
  static const std::vector<DigitRow> two = {{{2, 5}}, {{1, 1}, {6, 6}}, {{5, 5}}, {{4, 4}},
                                            {{2, 3}}, {{1, 1}},         {{1, 1}}, {{1, 6}}};
  static const std::vector<DigitRow> four = {{{1, 1}, {5, 5}}, {{1, 1}, {5, 5}}, {{1, 1}, {5, 5}},
                                             {{1, 1}, {5, 5}}, {{2, 6}},         {{5, 5}},
                                             {{5, 5}},         {{5, 5}}};
  static const std::vector<DigitRow> five = {{{1, 6}}, {{1, 1}}, {{1, 1}},         {{2, 5}},
                                             {{6, 6}}, {{6, 6}}, {{1, 1}, {6, 6}}, {{2, 5}}};
  switch (digit) {
    case 0:
      return zero;
    case 1:
      return one;
    case 2:
      return two;
    case 4:
      return four;
    case 5:
      return five;
    default:
      Fail("DrawPayoffChart", "no glyph for the digit " + std::to_string(digit));
  }
}

void DrawSevenIcon(Screen& s, const ChartLook& look, int left) {
  const int dx = left - 9;
  for (const SevenRow& row : SevenRows()) {
    for (const auto& [from, to] : row.stroke) {
      for (int x = from; x <= to; ++x) s.PlotPoint(x + dx, row.y, look.seven_stroke);
    }
    for (int x : row.shadow) s.PlotPoint(x + dx, row.y, look.seven_shadow);
  }
}

void DrawBarIcon(Screen& s, const ChartLook& look, int x) {
  s.DrawBox(x, 6, x + 10, 10, 0);
  s.FillArea(x + 1, 7, look.bar_fill, 0);
  for (int px = x + 3; px <= x + 7; ++px) s.PlotPoint(px, 8, 0);  // the dark slot
}

// The round icons are filled from their centre, except the first of a strip (centre
// column 14), which is filled from (12,9).
Point FillSeed(int c) { return c == 14 ? Point{12, 9} : Point{c, 8}; }

void DrawBellIcon(Screen& s, const ChartLook& look, int c) {
  const Point seed = FillSeed(c);
  s.DrawEllipse(c, 8, 5, look.bell_line);
  s.FillArea(seed.x, seed.y, look.bell_fill, look.bell_line);
  s.DrawLine(c - 5, 11, c + 5, 11, look.bell_line);
  s.DrawLine(c - 5, 12, c + 5, 12, look.bell_line);
  s.PlotPoint(c - 5, 11, look.bell_line);
  s.PlotPoint(c + 5, 11, look.bell_line);
  s.PlotPoint(c - 2, 7, look.bell_highlight);
}

void DrawPlumIcon(Screen& s, const ChartLook& look, int c) {
  const Point seed = FillSeed(c);
  s.DrawEllipse(c, 8, 6, 0, {}, {}, 0.5);
  s.FillArea(seed.x, seed.y, look.plum_fill, 0);
  s.PlotPoint(c - 2, 7, 15);
}

void DrawRedBallIcon(Screen& s, const ChartLook& look, int c) {
  const Point seed = FillSeed(c);
  s.DrawEllipse(c, 8, 5, 0);
  if (look.ball_fill) s.FillArea(seed.x, seed.y, *look.ball_fill, 0);
  s.PlotPoint(c - 2, 7, look.ball_highlight);
}

void DrawCherryIcon(Screen& s, const ChartLook& look, int x) {
  const Point cherries[3] = {{x, 9}, {x + 6, 8}, {x + 2, 5}};
  for (const Point& c : cherries) {
    s.DrawEllipse(c.x, c.y, 3, 0);
    s.FillArea(c.x, c.y, look.cherry_fill, 0);
  }
  s.PlotPoint(x - 1, 8, look.cherry_highlight);
  s.PlotPoint(x + 5, 7, look.cherry_highlight);
  s.PlotPoint(x + 1, 4, look.cherry_highlight);
  s.PlotPoint(x + 9, 5, look.cherry_stem);
  s.PlotPoint(x + 10, 6, look.cherry_stem);
  s.PlotPoint(x + 11, 7, look.cherry_stem);
}

void DrawIcon(Screen& s, const ChartLook& look, const StripIcon& icon) {
  // By Icon, in its order.
  constexpr std::array<void (*)(Screen&, const ChartLook&, int), 6> kDrawings = {
      DrawSevenIcon, DrawBarIcon, DrawBellIcon, DrawPlumIcon, DrawRedBallIcon, DrawCherryIcon};
  kDrawings.at(static_cast<std::size_t>(icon.icon))(s, look, icon.x);
}

// The payout's digits, right-aligned in the places hundreds (x 109), tens (119) and units
// (129), each on its own black box.
void DrawPayout(Screen& s, const ChartLook& look, int payout) {
  int d = 129;
  for (int rest = payout; rest > 0; rest /= 10, d -= 10) {
    s.FillBox(d, 3, d + 7, 12, look.digit_box);
    const std::vector<DigitRow>& glyph = DigitGlyph(rest % 10);
    for (int row = 1; row <= 8; ++row) {
      for (const auto& [from, to] : glyph[row - 1]) {
        for (int col = from; col <= to; ++col) s.PlotPoint(d + col, 3 + row, look.digit);
      }
    }
  }
}

}  // namespace

void DrawPayoffChart(Game& game) {
  const ChartLook& look = CasinoOf(game).drawing.chart;
  Screen& s = game.screen;
  for (const FilledRect& f : look.frame) {
    s.SetViewport(f.rect.x1, f.rect.y1, f.rect.x2, f.rect.y2, f.fill, f.border);
  }
  // Strip 1 is drawn 31 rows tall; strip 2's rectangle and border then cover its lower
  // part, so every strip shows 16 rows with one black line between neighbours.
  int k = 1;
  for (const Strip& strip : Strips()) {
    const int top = 100 + 17 * (k - 1);
    const int bottom = k == 1 ? 130 : top + 15;
    s.SetViewport(look.strip_x1, top, look.strip_x2, bottom, look.strip_fill, look.strip_border);
    for (const StripIcon& icon : strip.icons) DrawIcon(s, look, icon);
    DrawPayout(s, look, strip.payout);
    ++k;
  }
}

}  // namespace slots
