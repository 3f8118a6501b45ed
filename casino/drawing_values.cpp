/*
 * Builds the tables of coordinates, colours and stroke paths that edition A's and B's pictures are
 * drawn from; nothing is drawn here. Each builder fills a fresh DrawingValues through references
 * to its parts and returns it by value, so the two share no state. Both get their counter panels
 * from one helper, which places them alike and varies only the labels.
 */
#include "casino/drawing_values.h"

namespace slots {

namespace {

// The counter panels, top to bottom: the winner line (blank label), then the four money
// figures.
std::vector<CounterPanel> CounterPanels(const std::vector<std::string>& labels) {
  std::vector<CounterPanel> panels;
  // The index is unchecked, so labels needs at least five entries. 28 pixels are two text rows of
  // 14, which keeps label and panel together: y 107 with row 9, down to y 219 with row 17.
  for (int i = 0; i < 5; ++i) panels.push_back({26, 107 + 28 * i, 9 + 2 * i, 5, labels[i]});
  return panels;
}

}  // namespace

DrawingValues DrawingValuesA() {
  DrawingValues d;

  SymbolLook& s = d.symbols;
  s.lemon_fill = 14;
  s.lemon_arc = 6;
  s.cherry_fill = 4;
  s.cherry_text_colour = 3;
  s.cherry_stroke_path = "M44,14,D3,R1,D2,R1";
  s.cherry_leaf_path = "L2,U2,L3,R1,U2,L1,U2,M44,14";
  s.ball_fill = 12;
  s.ball_highlight = 15;
  s.ball_highlights = {{19, 10}};
  s.plum_aspect = 0.5;
  s.plum_fill = 5;
  s.bell_line = 14;
  s.bell_fill = 6;
  s.bell_highlight = 15;

  ChartLook& c = d.chart;
  c.frame = {{{457, 92, 613, 276}, 7, 0}, {{461, 96, 609, 272}, 0, 8}, {{462, 97, 608, 271}, 7, 0}};
  c.strip_x1 = 465;
  c.strip_x2 = 605;
  c.strip_fill = 8;
  c.strip_border = 0;
  c.digit_box = 0;
  c.digit = 6;
  c.seven_stroke = 4;
  c.seven_shadow = 0;
  c.bar_fill = 7;
  c.bell_line = 14;
  c.bell_fill = 6;
  c.bell_highlight = 15;
  c.plum_fill = 5;
  c.ball_fill = 12;
  c.ball_highlight = 15;
  c.cherry_fill = 4;
  c.cherry_highlight = 13;
  c.cherry_stem = 10;

  LampLook& l = d.lamps;
  l.viewport = {190, 80, 450, 260};
  // Offsets within the viewport: 5 and 255 are x 195 and 445, 15 pixels either side of the reel
  // surround (210 to 430).
  l.centres[1] = {{5, 85}, {255, 86}};
  l.centres[2] = {{5, 45}, {255, 45}};
  l.centres[3] = {{5, 125}, {255, 126}};
  l.unlit_rim = 0;
  l.unlit_fill = 6;
  l.lit_rim = 0;
  l.lit_fill = 14;
  l.lit_border = 0;

  CabinetLook& k = d.cabinet;
  k.logo_field = {190, 30, 446, 79};
  k.counter_panels = CounterPanels({"        ", " CREDITS", " PLAYS  ", " PAYOFFS", " MARKER "});
  // Label and blanks make 16 characters, 128 pixels at 8 each, the width of the panel's black
  // field.
  k.counter_blanks = 8;
  k.counter_text_colour = 4;
  return d;
}

// Members not assigned here keep their defaults; without counter_text_colour, DrawCounterPanel
// leaves the text colour alone.
DrawingValues DrawingValuesB() {
  DrawingValues d;

  // On the lit cells of the monochrome screen the symbols are drawn dark.
  SymbolLook& s = d.symbols;
  s.lemon_arc = 0;
  s.cherry_fill = 0;
  s.cherry_stroke_path = "M44,14,C0,D3,R1,D2,R1";
  s.cherry_leaf_path = "C0,L2,U2,L3,R1,U2,L1,U2,M44,14";
  s.ball_highlight = 0;
  s.ball_highlights = {{19, 10}, {20, 11}, {21, 10}};
  s.plum_aspect = 0.6;
  s.plum_fill = 0;
  s.bell_line = 0;
  s.bell_highlight = 0;

  ChartLook& c = d.chart;
  c.frame = {
      {{535, 91, 693, 276}, 0, 15}, {{538, 94, 690, 273}, 0, 15}, {{541, 97, 687, 270}, 0, 15}};
  c.strip_x1 = 544;
  c.strip_x2 = 684;
  c.strip_fill = 15;
  c.strip_border = 0;
  c.digit_box = 15;
  c.digit = 6;
  c.seven_stroke = 0;
  c.seven_shadow = 0;
  c.bar_fill = 15;  // lit, as the grey (7) of the other bars shows on this screen
  c.bell_line = 0;
  c.bell_fill = 1;
  c.bell_highlight = 15;
  c.plum_fill = 0;
  c.ball_highlight = 0;
  c.cherry_fill = 0;
  c.cherry_highlight = 15;
  c.cherry_stem = 0;

  LampLook& l = d.lamps;
  l.viewport = {190, 80, 220, 215};
  l.centres[1] = {{20, 85}};
  l.centres[2] = {{20, 45}};
  l.centres[3] = {{20, 125}};
  // In screen coordinates, unlike the centres: it spans all three lamps, at x 210 and y 125, 165
  // and 205.
  l.unlit_column = FilledRect{{200, 115, 220, 215}, 0, 0};
  l.lit_rim = 15;
  l.lit_fill = 15;
  l.lit_border = 15;

  CabinetLook& k = d.cabinet;
  k.logo_field = {232, 30, 488, 79};
  k.counter_panels = CounterPanels({"        ", "CREDITS", "PLAYS  ", "PAYOFFS", "MARKER "});
  k.counter_blanks = 5;
  return d;
}

}  // namespace slots
