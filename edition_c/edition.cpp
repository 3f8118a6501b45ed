// Edition C's values and record.

#include "edition_c/edition.h"

#include <array>
#include <string>

#include "edition_c/cashier.h"
#include "edition_c/picture_file.h"
#include "edition_c/play_loop.h"
#include "edition_c/reels.h"
#include "edition_c/state.h"

namespace slots::edition_c {

namespace {

// Edition C's strips have no lemons: on reel 1 a plum and a red ball stand in for them, on
// reel 3 two red balls and two plums.
constexpr std::array<std::array<int, 19>, 3> kStripsC = {{
    {5, 4, 5, 3, 2, 6, 7, 4, 6, 5, 3, 7, 3, 6, 2, 3, 2, 3, 4},
    {4, 2, 4, 3, 5, 7, 3, 4, 5, 6, 2, 4, 6, 4, 3, 2, 4, 5, 4},
    {6, 3, 5, 4, 3, 5, 7, 4, 5, 3, 4, 3, 5, 3, 4, 5, 4, 5, 3},
}};

// Edition C keeps the values of the spin and the money panel here; the boxes it draws over
// its cabinet picture belong to its own routines.
EditionValues MakeC() {
  EditionValues e;
  e.profile = ProfileId::C;
  e.window_title = "Slots C";
  // Cell colours by symbol: the lemon never shows; cherries white, red ball cyan, plum
  // magenta, bell black, bar white, seven cyan.
  e.constants.row_top = {54, 81, 108};
  e.constants.row_bottom = {76, 103, 130};
  e.constants.reel_left = {102, 137, 172};
  e.constants.reel_right = {132, 167, 202};
  e.constants.symbol_colours = {0, 3, 1, 2, 0, 3, 1};
  e.constants.strips = kStripsC;
  e.constants.melody = kBigWinMelody;
  e.constants.play_messages = {"INSERT COINS", "  1  COIN   ", "  2 COINS   ", "  3 COINS   "};
  e.play.coin_message_row = 22;
  e.play.coin_message_col = 14;
  e.play.space_spin_keeps_last_coins = true;
  e.play.menu_step = GameStep::CashierMenu;
  e.constants.payoff_table = {2, 3, 10, 14, 20, 150, 500};

  // The blur: cyan cells framed black; tile 1 on passes 1, 3 and 5, tile 2 on pass 2 and
  // tile 4 on pass 4.
  e.spin.blur_fill = 1;
  e.spin.blur_border = 0;
  const std::string tile1(kBlurTiles[0]), tile2(kBlurTiles[1]), tile4(kBlurTiles[3]);
  e.spin.blur_passes = {{tile1, {}}, {tile2, {}}, {tile1, {}}, {tile4, {}}, {tile1, {}}};
  e.win.figure_row = 20;
  e.win.figure_col = 6;
  e.win.tone_base = 860;
  e.win.tone_pause = 0.6;
  e.win.no_win_pause = 0.7;
  e.win.paid_pause = 0.5;
  e.win.big_paid_at_once = true;

  e.money.amount_format = "#####";
  e.money.count_format = "#####";
  e.money.col = 4;
  e.money.credits_row = 8;
  e.money.plays_row = 11;
  e.money.payoffs_row = 14;
  e.money.marker_row = 17;
  return e;
}

// Start-up without the cabinet picture and the opening, in the palette the picture sets.
void SketchC(Game& game) {
  game.machine.OpenScreen(ProfileId::C);
  game.machine.SeedRandom(game.machine.SecondsSinceMidnight());
  LoadTablesC(game);
  game.screen.SelectPalette(1);
}

void UsePicture(Game& game, const std::string& path) { StateOf(game).cabinet_picture = path; }

}  // namespace

}  // namespace slots::edition_c

namespace slots {

const Edition& EditionC() {
  static const EditionValues values = edition_c::MakeC();
  static const Edition edition{.values = values,
                               .start = edition_c::StartEditionC,
                               .states = edition_c::kStatesC,
                               .play = edition_c::kPlayC,
                               .spin = edition_c::kSpinC,
                               .win = edition_c::kWinC,
                               .tap_key = edition_c::TapKeyC,
                               .sketch = edition_c::SketchC,
                               .find_picture = edition_c::FindCabinetPicture,
                               .use_picture = edition_c::UsePicture};
  return edition;
}

}  // namespace slots
