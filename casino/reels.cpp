#include "casino/reels.h"

#include <string>

#include "casino/symbols.h"
#include "play/spin.h"
#include "play/win.h"

namespace slots {

namespace {

// Where the winner's messages and the big winners' message are printed.
struct TextPlace {
  int row;
  int col;
};
constexpr TextPlace kWinner{9, 5};
constexpr TextPlace kBigWin{19, 6};

void ShowWinner(Game& game) {
  SetColour(game, game.edition.win.colour);
  PrintAt(game, kWinner.row, kWinner.col, " WINNER ");
}

void ShowPaid(Game& game, bool shown) {
  const EditionValues& e = game.edition;
  if (shown) {
    SetColour(game, e.win.colour);
    PrintAt(game, kWinner.row, kWinner.col, e.win.paid_text);
  } else {
    PrintAt(game, kWinner.row, kWinner.col, std::string(e.win.clear_width, ' '));
  }
}

// The big winners' message, painted over with text or with a box.
void ShowBigWin(Game& game, bool shown) {
  const EditionValues& e = game.edition;
  if (shown) {
    SetColour(game, e.win.big_colour);
    PrintAt(game, kBigWin.row, kBigWin.col, " BIG WINNERS PAID BY CASHIER ");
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
