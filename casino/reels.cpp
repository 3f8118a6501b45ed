#include "casino/reels.h"

#include <string>

#include "casino/symbols.h"
#include "reels/spin.h"
#include "reels/win.h"

namespace slots {

namespace {

constexpr int kWinRow = 9;
constexpr int kWinnerCol = 5;
constexpr int kBigWinRow = 19;
constexpr int kBigWinCol = 6;

void ShowWinner(Game& game) {
  SetColour(game, game.edition.win.colour);
  PrintAt(game, kWinRow, kWinnerCol, " WINNER ");
}

void ShowPaid(Game& game, bool shown) {
  const EditionValues& e = game.edition;
  if (shown) {
    SetColour(game, e.win.colour);
    PrintAt(game, kWinRow, kWinnerCol, e.win.paid_text);
  } else {
    PrintAt(game, kWinRow, kWinnerCol, std::string(e.win.clear_width, ' '));
  }
}

// The big winners' message, painted over with text or with a box.
void ShowBigWin(Game& game, bool shown) {
  const EditionValues& e = game.edition;
  if (shown) {
    SetColour(game, e.win.big_colour);
    PrintAt(game, kBigWinRow, kBigWinCol, " BIG WINNERS PAID BY CASHIER ");
    return;
  }
  if (e.win.big_erase_label) PrintLabel(game, *e.win.big_erase_label);
  if (e.win.big_erase_box) SetBox(game, *e.win.big_erase_box);
}

constexpr WinRoutines kWin{ShowWinner, ShowPaid, ShowBigWin};

}  // namespace

void PresentWin(Game& game) { slots::PresentWin(game, kWin); }

GameStep SpinReels(Game& game) {
  static constexpr SpinRoutines kRoutines{DrawSymbol, PresentWin};
  return SpinReels(game, kRoutines);
}

}  // namespace slots
