/*
 * Draws the payline lamps unlit or lit, using the current edition's LampLook for places and
 * colours. Neither routine records which lamps are on: lighting one adds it to the picture, and
 * only clearing takes lamps away.
 */
#include "casino/lamps.h"

#include <string>

#include "casino/casino_values.h"
#include "platform/error.h"

namespace slots {

namespace {

void SetLampViewport(Screen& s, const LampLook& look) {
  s.SetViewport(look.viewport.x1, look.viewport.y1, look.viewport.x2, look.viewport.y2);
}

}  // namespace

void ClearPaylineLamps(Game& game) {
  const LampLook& look = CasinoOf(game).drawing.lamps;
  Screen& s = game.screen;
  SetLampViewport(s, look);
  if (look.unlit_rim && look.unlit_fill) {
    // Every rim first, then every fill, centre line first.
    for (int line = 1; line <= 3; ++line) {
      for (const Point& c : look.centres[line])
        s.DrawEllipse(c.x, c.y, look.radius, *look.unlit_rim);
    }
    // The fill spreads until it meets the unlit rim's colour, so the rims must already be redrawn
    // in it.
    for (int line = 1; line <= 3; ++line) {
      for (const Point& c : look.centres[line]) {
        s.FillArea(c.x + 1, c.y + 1, *look.unlit_fill, *look.unlit_rim);
      }
    }
  }
  if (look.unlit_column) {
    const FilledRect& col = *look.unlit_column;
    s.SetViewport(col.rect.x1, col.rect.y1, col.rect.x2, col.rect.y2, col.fill, col.border);
  }
}

void LightPaylineLamp(Game& game, int coins_played) {
  // Checked before the coin number is used as an index: centres has four entries, and entry 0
  // belongs to no payline.
  if (coins_played < 0 || coins_played > 3) {
    Fail("LightPaylineLamp", "coin " + std::to_string(coins_played) + " is not 0..3");
  }
  if (coins_played == 0) return;
  const LampLook& look = CasinoOf(game).drawing.lamps;
  Screen& s = game.screen;
  SetLampViewport(s, look);
  // A lamp is a circle filled from one pixel right of and below its centre.
  for (const Point& c : look.centres[coins_played]) {
    s.DrawEllipse(c.x, c.y, look.radius, look.lit_rim);
    s.FillArea(c.x + 1, c.y + 1, look.lit_fill, look.lit_border);
  }
}

}  // namespace slots
