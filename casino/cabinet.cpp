#include "casino/cabinet.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>

#include "casino/casino_values.h"

namespace slots {

namespace {

// The short slanted lines that join the corners of a frame's outer and inner edges.
struct Mitre {
  Point from;
  Point to;
};
void DrawMitres(Screen& s, const Mitre (&mitres)[4], int colour) {
  for (const Mitre& m : mitres) s.DrawLine(m.from.x, m.from.y, m.to.x, m.to.y, colour);
}

// Lights the bands of a bevel on the monochrome screen: the mitres drawn lit close the
// bands, each band is filled from the point given in it, and the mitres are drawn dark.
void LightBands(Screen& s, const Mitre (&mitres)[4], std::initializer_list<Point> bands) {
  DrawMitres(s, mitres, 15);
  for (const Point p : bands) s.FillArea(p.x, p.y, 15, 15);
  DrawMitres(s, mitres, 0);
}

// The reel cells, filled grey and bordered black.
void DrawReelCells(Game& game) {
  const Tables& t = game.tables;
  for (int row = 1; row <= 3; ++row) {
    for (int reel = 1; reel <= 3; ++reel) {
      game.screen.SetViewport(t.reel_left[reel], t.row_top[row], t.reel_right[reel],
                              t.row_bottom[row], 7, 0);
    }
  }
}

void DrawCounterPanels(Game& game) {
  for (const CounterPanel& p : CasinoOf(game).drawing.cabinet.counter_panels) {
    DrawCounterPanel(game, p.x, p.y, p.row, p.col, p.label);
  }
}

}  // namespace

// Edition A: a brown cabinet in a grey mitred frame on the colour screen.
void DrawCabinetA(Game& game) {
  Screen& s = game.screen;
  s.SetTextColour(0);
  s.SetViewport(0, 0, s.width() - 1, s.height() - 1);
  s.ClearViewport();

  // The outer frame: a light grey rim around a dark grey band.
  s.SetViewport(6, 3, 635, 347, 8, 0);
  s.DrawBox(5, 4, 624, 340, 0);
  s.FillArea(10, 2, 7, 0);

  // The cabinet body.
  s.SetViewport(18, 12, 623, 338, 6, 0);

  // The maker's box.
  s.SetViewport(56, 40, 126, 88, 0, 4);
  s.SetTextColour(4);
  PrintAt(game, 4, 12, "A");
  PrintAt(game, 5, 9, "QUIRVEL");
  PrintAt(game, 6, 9, "PROGRAM");

  // The mitred corners of the frame.
  s.SetViewport(0, 0, 639, 349);
  DrawMitres(
      s,
      {{{6, 3}, {18, 12}}, {{635, 3}, {623, 12}}, {{6, 347}, {18, 338}}, {{635, 347}, {623, 338}}},
      0);

  // The reel area: a grey surround and the white window with the nine cells.
  s.SetViewport(210, 90, 430, 240, 7, 0);
  s.SetViewport(220, 100, 420, 230, 15, 0);
  DrawReelCells(game);

  // The reel area's bevel: its four slanted sides turn dark grey.
  s.SetViewport(210, 90, 430, 240);
  DrawMitres(
      s,
      {{{0, 0}, {10, 10}}, {{0, 150}, {10, 140}}, {{220, 0}, {210, 10}}, {{220, 150}, {210, 140}}},
      0);
  s.DrawBox(5, 5, 215, 145, 0);
  s.FillArea(218, 20, 8, 0);
  s.FillArea(100, 148, 8, 0);
  s.FillArea(100, 8, 8, 0);
  s.FillArea(8, 100, 8, 0);

  // The logo plate, bevelled like the reel area.
  s.SetViewport(9, 6, 629, 343);
  s.SetViewport(180, 23, 456, 86, 7, 0);
  s.SetViewport(190, 30, 446, 79, 0, 0);
  s.SetViewport(180, 23, 456, 86);
  s.DrawBox(4, 3, 272, 60, 0);
  DrawMitres(
      s, {{{0, 0}, {9, 7}}, {{276, 0}, {268, 6}}, {{0, 63}, {9, 57}}, {{276, 63}, {268, 57}}}, 0);
  s.FillArea(274, 63, 8, 0);
  s.FillArea(275, 7, 8, 0);
  s.FillArea(8, 7, 8, 0);
  s.FillArea(12, 4, 8, 0);

  s.SetViewport(190, 30, 446, 79);
  DrawLogo(game);

  DrawCounterPanels(game);

  // The cashier button: a red ring with a black centre, and a red name plate.
  s.SetViewport(450, 280, 620, 349);
  s.DrawEllipse(41, 34, 16, 0);
  s.FillArea(41, 34, 4, 0);
  s.DrawEllipse(41, 34, 12, 0);
  s.FillArea(41, 34, 0, 0);
  s.DrawBox(66, 25, 145, 44, 0);
  s.FillArea(67, 26, 4, 0);
  s.SetTextColour(7);
  PrintAt(game, 23, 62, "C");
  s.SetTextColour(4);  // stays for the opening message
  PrintAt(game, 23, 66, " CASHIER ");
}

// Edition B: lit frames and bevels on the dark monochrome screen; no text colours. The
// reel cells come last.
void DrawCabinetB(Game& game) {
  Screen& s = game.screen;
  const Mitre frame_mitres[4] = {
      {{0, 0}, {6, 6}}, {{719, 0}, {713, 6}}, {{0, 347}, {6, 341}}, {{719, 347}, {713, 341}}};

  // The outer frame: three lit rectangles; the outer band lit on the left and top, the
  // inner band on the right and bottom.
  s.SetViewport(0, 0, 719, 347, 0, 15);
  s.DrawBox(0, 0, 719, 347, 15);
  s.DrawBox(3, 3, 716, 344, 15);
  s.DrawBox(6, 6, 713, 341, 15);
  LightBands(s, frame_mitres, {{1, 5}, {5, 2}, {6, 342}, {714, 10}});

  // The maker's box.
  s.SetViewport(48, 40, 126, 88, 0, 15);
  PrintAt(game, 4, 10, "A");
  PrintAt(game, 5, 7, "QUIRVEL");
  PrintAt(game, 6, 7, "PROGRAM");

  s.SetViewport(0, 0, 639, 347);

  // The reel area, bevelled like the frame.
  const Mitre reel_mitres[4] = {
      {{0, 0}, {6, 6}}, {{256, 0}, {250, 6}}, {{0, 150}, {6, 144}}, {{256, 150}, {250, 144}}};
  s.SetViewport(232, 90, 488, 240, 0, 15);
  s.DrawBox(3, 3, 253, 147, 15);
  s.DrawBox(6, 6, 250, 144, 15);
  s.FillArea(240, 100, 0, 15);
  LightBands(s, reel_mitres, {{1, 10}, {6, 2}, {30, 145}, {251, 10}});

  // The logo and its lit plate.
  DrawLogo(game);
  s.SetViewport(0, 0, 719, 347);
  s.DrawBox(226, 25, 494, 85, 15);
  s.FillArea(227, 26, 15, 15);
  s.SetViewport(226, 25, 494, 85);
  DrawMitres(
      s, {{{0, 0}, {6, 6}}, {{268, 0}, {262, 6}}, {{0, 60}, {6, 54}}, {{268, 60}, {262, 54}}}, 0);
  s.DrawBox(3, 3, 265, 57, 0);
  s.SetViewport(190, 30, 446, 79);

  DrawCounterPanels(game);

  // The cashier button: two lit rings and a lit name plate.
  s.SetViewport(500, 280, 640, 347);
  s.DrawEllipse(45, 34, 16, 15);
  s.DrawEllipse(45, 34, 12, 15);
  s.DrawBox(64, 25, 133, 44, 15);
  PrintAt(game, 23, 61, "C");
  PrintAt(game, 23, 64, "CASHIER");

  DrawReelCells(game);
}

void DrawCabinet(Game& game) { CasinoOf(game).draw_cabinet(game); }

void DrawLogo(Game& game) {
  Screen& s = game.screen;
  const Rect& field = CasinoOf(game).drawing.cabinet.logo_field;
  s.SetViewport(field.x1, field.y1, field.x2, field.y2, 0, 11);

  // S: a red block with two black holes, then the notches opened into them.
  s.DrawBox(3, 3, 61, 45, 11);
  s.DrawBox(11, 11, 61, 21, 11);
  s.DrawBox(3, 29, 53, 37, 11);
  s.FillArea(5, 8, 4, 11);
  for (int y = 30; y <= 36; ++y) s.PlotPoint(3, y, 0);
  for (int y = 12; y <= 20; ++y) s.PlotPoint(61, y, 0);

  // L.
  const Point l[] = {{67, 3}, {67, 45}, {125, 45}, {125, 38}, {75, 38}, {75, 3}, {67, 3}};
  for (std::size_t i = 1; i < std::size(l); ++i)
    s.DrawLine(l[i - 1].x, l[i - 1].y, l[i].x, l[i].y, 11);
  s.FillArea(68, 10, 4, 11);

  // O.
  s.DrawBox(131, 3, 189, 45, 11);
  s.DrawBox(139, 10, 181, 38, 11);
  s.FillArea(140, 8, 4, 11);

  // T.
  const Point t[] = {{195, 3},  {253, 3},  {253, 10}, {228, 10}, {228, 45},
                     {220, 45}, {220, 10}, {195, 10}, {195, 3}};
  for (std::size_t i = 1; i < std::size(t); ++i)
    s.DrawLine(t[i - 1].x, t[i - 1].y, t[i].x, t[i].y, 11);
  s.FillArea(198, 8, 4, 11);
}

void DrawCounterPanel(Game& game, int x, int y, int row, int col, std::string_view label) {
  Screen& s = game.screen;
  const CabinetLook& look = CasinoOf(game).drawing.cabinet;
  if (look.counter_text_colour) s.SetTextColour(*look.counter_text_colour);
  s.SetViewport(x, y, x + 140, y + 22, 7, 0);
  s.DrawBox(4, 3, 136, 19, 0);
  DrawMitres(
      s, {{{0, 0}, {5, 4}}, {{0, 22}, {5, 18}}, {{140, 0}, {135, 4}}, {{140, 22}, {135, 18}}}, 0);
  s.SetViewport(x + 6, y + 5, x + 134, y + 17, 0, 0);  // the black field
  PrintAt(game, row, col, std::string(label) + std::string(look.counter_blanks, ' '));
  // The label is read with the figure the money panel prints beside it.
  s.NoteCaption({x, y, x + 140, y + 22}, std::string(label));
}

}  // namespace slots
