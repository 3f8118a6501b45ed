/*
 * Draws edition C's symbols, payline lamps and win boxes in four colours. Most shapes are an
 * outline followed by a fill that spreads from an inside point up to the outline's colour, so the
 * outline must be closed and drawn first. Symbols are placed in the viewport the caller has set,
 * while the lamp routines set their own and leave it set.
 */
#include "edition_c/reels.h"

#include <array>
#include <string>

#include "edition_c/layout.h"
#include "edition_c/pixel_font.h"
#include "edition_c/state.h"
#include "platform/error.h"
#include "play/spin.h"
#include "play/win.h"

namespace slots::edition_c {

namespace {

// A circle of the screen's default aspect outlined black and painted `fill` inside.
void Ball(Screen& s, int x, int y, int r, int fill) {
  s.DrawEllipse(x, y, r, kBlack);
  s.FillArea(x, y, fill, kBlack);
}

void DrawCherriesC(Screen& s) {
  Ball(s, 10, 15, 4, kMagenta);
  Ball(s, 18, 13, 4, kMagenta);
  Ball(s, 12, 9, 4, kMagenta);
  s.DrawLine(16, 7, 25, 5, kCyan);
  s.DrawLine(21, 11, 23, 5, kCyan);
  s.DrawLine(16, 10, 25, 5, kCyan);
  // The leaf: a fan of lines from the stems' tip.
  for (const Point p : {Point{27, 12}, Point{28, 13}, Point{26, 11}, Point{25, 10}, Point{24, 9}}) {
    s.DrawLine(25, 5, p.x, p.y, kCyan);
  }
  // Each highlight sits one pixel left of and two above its cherry's centre: (10,15) gives (9,13).
  s.PlotPoint(9, 13, kWhite);
  s.PlotPoint(17, 11, kWhite);
  s.PlotPoint(11, 7, kWhite);
}

void DrawBellC(Screen& s) {
  s.DrawBox(6, 15, 24, 18, kWhite);
  s.DrawEllipse(15, 10, 7, kWhite);
  s.DrawLine(7, 15, 8, 9, kWhite);
  s.DrawLine(23, 15, 22, 9, kWhite);
  s.FillArea(11, 8, kWhite, kWhite);
  // Drawn after the fill to part the dome from the base: it blackens the base's top edge from 7 to
  // 23 and leaves the white ends at 6 and 24.
  s.DrawLine(7, 15, 23, 15, kBlack);
  s.PlotPoint(11, 8, kMagenta);
}

void DrawRedBallC(Screen& s) {
  Ball(s, 15, 12, 8, kMagenta);
  s.PlotPoint(12, 9, kWhite);
}

void DrawPlumC(Screen& s) { Ball(s, 15, 11, 10, kCyan); }

void DrawBarC(Screen& s) {
  // Largest box first, as each later one covers the middle of the one before and leaves only a rim
  // of it.
  s.FillBox(5, 5, 25, 17, kBlack);
  s.FillBox(7, 7, 23, 15, kWhite);
  s.FillBox(8, 8, 22, 14, kBlack);
  s.FillBox(10, 10, 20, 12, kWhite);
}

void DrawSevenC(Screen& s) {
  // The last point repeats the first, which closes the outline for the fill. The seed (12,6) lies
  // in the single row between the top edge at 5 and the underside at 7, and the colour spreads
  // from there into the stem.
  constexpr Point kOutline[] = {{8, 5},  {22, 5}, {22, 7}, {16, 19}, {13, 19},
                                {19, 7}, {10, 7}, {10, 9}, {8, 9},   {8, 5}};
  for (std::size_t i = 1; i < std::size(kOutline); ++i) {
    s.DrawLine(kOutline[i - 1].x, kOutline[i - 1].y, kOutline[i].x, kOutline[i].y, kBlack);
  }
  s.FillArea(12, 6, kMagenta, kBlack);
}

void SetLampViewportC(Screen& s) {
  s.SetViewport(kLampViewport.x1, kLampViewport.y1, kLampViewport.x2, kLampViewport.y2);
}

void LightLamp(Screen& s, const Triangle& t) {
  s.DrawLine(t.tip.x, t.tip.y, t.upper.x, t.upper.y, kBlack);
  s.DrawLine(t.upper.x, t.upper.y, t.lower.x, t.lower.y, kBlack);
  s.DrawLine(t.lower.x, t.lower.y, t.tip.x, t.tip.y, kBlack);
  s.FillArea(t.inside.x, t.inside.y, kMagenta, kBlack);
}

// Shows `box` framed white, or takes it away; gives `shown`, so that its words follow.
bool ShowOrRemoveBox(Game& game, const Rect& box, bool shown) {
  if (shown) {
    ShowBox(game, box, kWhite);
  } else {
    RemoveBox(game, box);
  }
  return shown;
}

// The win box with WIN; the shared presentation prints the figure in it.
void ShowWinnerC(Game& game) {
  ShowOrRemoveBox(game, kWinBox, true);
  DrawPixelText(game, "WIN", 14, 4, kMagenta);
}

void ShowPaidC(Game& game, bool shown) {
  if (shown) game.screen.SelectPalette(1);
  if (ShowOrRemoveBox(game, kWinBox, shown)) DrawPixelText(game, "PAID", 22, 4, kMagenta);
}

void ShowBigWinC(Game& game, bool shown) {
  // This box and kWinBox share screen rows 150 and 151, so whichever is drawn or removed later
  // paints over the other there.
  if (ShowOrRemoveBox(game, kBigWinBox, shown)) {
    PrintAt(game, kBigWinRow, kBigWinCol, "PAID BY CASHIER");
  }
}

}  // namespace

const WinRoutines kWinC{
    .show_winner = ShowWinnerC, .show_paid = ShowPaidC, .show_big_win = ShowBigWinC};

void LoadTablesC(Game& game) {
  slots::LoadTables(game);
  // Starts the menu on MARKER; the selection has to begin within 1 to 4, since the arrows only
  // step it and wrap at the ends.
  StateOf(game).cashier_item = 1;
}

void DrawSymbolC(Game& game, int symbol) {
  // The drawing of each symbol by its number; edition C's reels have no lemon.
  constexpr std::array<void (*)(Screen&), 8> kDrawings = {
      nullptr, nullptr, DrawCherriesC, DrawRedBallC, DrawPlumC, DrawBellC, DrawBarC, DrawSevenC};
  // The range is tested before the table is read, so a number outside it is never used as an
  // index; the lemon, 1, is in range but has no drawing.
  if (symbol < 1 || symbol > 7 || kDrawings[symbol] == nullptr) {
    Fail("DrawSymbolC", "symbol " + std::to_string(symbol) + " is not on edition C's reels");
  }
  kDrawings[symbol](game.screen);
}

void ClearPaylineLampsC(Game& game) {
  Screen& s = game.screen;
  SetLampViewportC(s);
  for (int coin = 1; coin <= 3; ++coin) {
    const LampPair lamps = LampsOfCoin(coin);
    // Only fills, drawing no outline: it needs the lamps' black edges to be on the screen already,
    // or the white would spread past them.
    s.FillArea(lamps.left.inside.x, lamps.left.inside.y, kWhite, kBlack);
    s.FillArea(lamps.right.inside.x, lamps.right.inside.y, kWhite, kBlack);
  }
}

// Lights one pair and leaves the others as they are, so lamps add up until ClearPaylineLampsC.
// Coin 1 has its tips at viewport row 48, which is screen row 92, the middle of the centre cells'
// rows 81 to 103.
void LightPaylineLampC(Game& game, int coin) {
  if (coin == 0) return;
  if (coin < 0 || coin > 3) Fail("LightPaylineLampC", "coin " + std::to_string(coin));
  Screen& s = game.screen;
  SetLampViewportC(s);
  const LampPair lamps = LampsOfCoin(coin);
  LightLamp(s, lamps.left);
  LightLamp(s, lamps.right);
}

const SpinRoutines kSpinC{.draw_symbol = DrawSymbolC};

}  // namespace slots::edition_c
