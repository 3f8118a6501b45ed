#pragma once
// The colours and coordinates of the pictures that editions A and B draw with the same
// routines: the reel symbols, the payoff chart, the payline lamps and the parts of the
// cabinet they share (logo field, counter panels). Colour numbers are given as the period
// program gave them; the screen reduces them to its own range.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace slots {

// A viewport that is filled and bordered when it is set.
struct FilledRect {
  Rect rect;
  int fill = 0;
  int border = 0;
};

// The reel symbols, drawn into a reel cell.
struct SymbolLook {
  std::optional<int> lemon_fill;  // none: the lemon stays an outline
  int lemon_arc = 0;
  int cherry_fill = 0;
  std::optional<int> cherry_text_colour;  // the text colour the cherries leave behind
  std::string cherry_stroke_path;         // from the stem tip to the leaf
  std::string cherry_leaf_path;           // the leaf's outline
  std::optional<int> ball_fill;           // none: the ball stays an outline
  int ball_highlight = 0;
  std::vector<Point> ball_highlights;
  double plum_aspect = 0;
  int plum_fill = 0;
  int bell_line = 0;             // base box, dome and flanks
  std::optional<int> bell_fill;  // none: the bell stays an outline
  int bell_highlight = 0;
};

// The payoff chart: its frame, the strips and the colours of its icons and digits.
struct ChartLook {
  std::vector<FilledRect> frame;
  int strip_x1 = 0;  // absolute x extent of every strip
  int strip_x2 = 0;
  int strip_fill = 0;
  int strip_border = 0;
  int digit_box = 0;
  int digit = 0;
  int seven_stroke = 0;
  int seven_shadow = 0;
  int bar_fill = 0;
  int bell_line = 0;  // outline, base and edge points; also the fill's border
  int bell_fill = 0;
  int bell_highlight = 0;
  int plum_fill = 0;
  std::optional<int> ball_fill;  // none: outlined only
  int ball_highlight = 0;
  int cherry_fill = 0;
  int cherry_highlight = 0;
  int cherry_stem = 0;
};

// The payline lamps beside the reel window.
struct LampLook {
  Rect viewport;  // set without fill or border before the lamps are drawn
  // Lamp centres in the lamp viewport, by the coin that activates the payline (1 centre
  // line, 2 top line, 3 bottom line); left lamp first.
  std::array<std::vector<Point>, 4> centres;
  int radius = 5;
  // Switching off: either every lamp redrawn unlit (rim, then fill), or one box over the
  // whole lamp column.
  std::optional<int> unlit_rim;
  std::optional<int> unlit_fill;
  std::optional<FilledRect> unlit_column;
  int lit_rim = 0;
  int lit_fill = 0;
  int lit_border = 0;
};

// One raised counter panel on the left of the cabinet.
struct CounterPanel {
  int x = 0;
  int y = 0;
  int row = 0;
  int col = 0;
  std::string label;
};

// What the two editions' cabinets share.
struct CabinetLook {
  Rect logo_field;  // the black field of the word "SLOT"
  std::vector<CounterPanel> counter_panels;
  int counter_blanks = 0;  // blanks printed after each panel label
  std::optional<int> counter_text_colour;
};

struct DrawingValues {
  SymbolLook symbols;
  ChartLook chart;
  LampLook lamps;
  CabinetLook cabinet;
};

DrawingValues DrawingValuesA();
DrawingValues DrawingValuesB();

}  // namespace slots
