#include "casino/symbols.h"

#include <array>
#include <string>

#include "casino/casino_values.h"
#include "platform/error.h"

namespace slots {

namespace {

// Every routine draws in cell coordinates: (0,0) is the cell's top-left pixel and (25,15)
// its centre. The angles of the arcs are radians, taken as the period program gave them.

void DrawLemon(Screen& s, const SymbolLook& look) {
  s.DrawEllipse(25, 15, 15, 0, {}, {}, 0.5);
  if (look.lemon_fill) s.FillArea(25, 10, *look.lemon_fill, 0);
  s.PlotPoint(17, 12, 0);  // the pip
  // 180 and 240 radians: the stroke runs from the lower left through the bottom to the
  // upper right, just inside the outline.
  s.DrawEllipse(25, 15, 14, look.lemon_arc, 180.0, 240.0, 0.5);
}

void DrawCherries(Game& game, const SymbolLook& look) {
  Screen& s = game.screen;
  const Point cherries[3] = {{30, 20}, {25, 12}, {16, 19}};
  for (const Point& c : cherries) {
    s.DrawEllipse(c.x, c.y, 7, 0);
    s.FillArea(c.x, c.y, look.cherry_fill, 0);
  }
  // The stems; the last one leaves the current point at their tip (42,10).
  s.DrawLine(34, 12, 42, 10, 6);
  s.DrawLine(34, 15, 42, 10, 6);
  s.DrawLine(36, 16, 42, 10, 6);
  if (look.cherry_text_colour) s.SetTextColour(*look.cherry_text_colour);
  // The leaf in the path colour; the fill below is seeded on its outline and bounded by the
  // blue of the cell, so it recolours only the outline pixels joined edge to edge.
  s.DrawPath(look.cherry_stroke_path);
  s.DrawPath(look.cherry_leaf_path);
  s.FillArea(42, 16, 2, 1);
  s.PlotPoint(27, 18, 15);
  s.PlotPoint(22, 10, 15);
  s.PlotPoint(13, 17, 15);
}

void DrawRedBall(Screen& s, const SymbolLook& look) {
  s.DrawEllipse(25, 15, 14, 0);
  if (look.ball_fill) s.FillArea(25, 10, *look.ball_fill, 0);
  for (const Point& p : look.ball_highlights) s.PlotPoint(p.x, p.y, look.ball_highlight);
}

void DrawPlum(Screen& s, const SymbolLook& look) {
  s.DrawEllipse(25, 15, 14, 0, {}, {}, look.plum_aspect);
  s.FillArea(25, 15, look.plum_fill, 0);
  s.PlotPoint(17, 12, 15);
}

void DrawBell(Screen& s, const SymbolLook& look) {
  const int line = look.bell_line;
  s.DrawBox(12, 20, 38, 24, line);  // the base bar
  if (look.bell_fill) s.FillArea(13, 23, *look.bell_fill, line);
  s.DrawEllipse(25, 12, 9, line, 0.0, 160.0);  // the dome, 0 to about 167 degrees
  s.DrawLine(16, 10, 13, 21, line);            // the flanks
  s.DrawLine(34, 10, 37, 21, line);
  if (look.bell_fill) {
    s.FillArea(16, 19, *look.bell_fill, line);
    s.FillArea(25, 12, *look.bell_fill, line);
  }
  s.PlotPoint(20, 12, look.bell_highlight);
}

void DrawBar(Screen& s) {
  s.FillBox(9, 7, 42, 22, 15);
  s.FillBox(11, 9, 40, 20, 0);
  for (int y = 12; y <= 17; ++y) s.DrawLine(17, y, 33, y, 7);
}

void DrawSeven(Screen& s) {
  s.DrawLine(16, 8, 36, 8, 0);
  s.DrawLine(36, 8, 28, 24, 0);
  s.DrawLine(28, 24, 22, 24, 0);
  s.DrawLine(22, 24, 30, 10, 0);
  s.DrawLine(30, 10, 20, 10, 0);
  s.DrawLine(16, 8, 16, 12, 0);
  s.DrawLine(16, 12, 19, 12, 0);
  s.DrawLine(19, 12, 20, 10, 0);
  s.FillArea(17, 9, 4, 0);
}

// The drawing of each symbol, by its number 1..7.
using SymbolDrawing = void (*)(Game& game, const SymbolLook& look);
constexpr std::array<SymbolDrawing, 8> kDrawings = {
    nullptr,
    [](Game& g, const SymbolLook& look) { DrawLemon(g.screen, look); },
    DrawCherries,
    [](Game& g, const SymbolLook& look) { DrawRedBall(g.screen, look); },
    [](Game& g, const SymbolLook& look) { DrawPlum(g.screen, look); },
    [](Game& g, const SymbolLook& look) { DrawBell(g.screen, look); },
    [](Game& g, const SymbolLook&) { DrawBar(g.screen); },
    [](Game& g, const SymbolLook&) { DrawSeven(g.screen); },
};

}  // namespace

void DrawSymbol(Game& game, int symbol) {
  if (symbol < 1 || symbol > 7) {
    Fail("DrawSymbol", "symbol " + std::to_string(symbol) + " is not 1..7");
  }
  kDrawings[symbol](game, CasinoOf(game).drawing.symbols);
}

}  // namespace slots
