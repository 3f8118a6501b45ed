#include "casino/reels.h"

#include <string>

#include "casino/casino_values.h"
#include "casino/symbols.h"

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
  const CasinoValues& e = CasinoOf(game);
  if (shown) {
    SetColour(game, e.win.colour);
    PrintAt(game, kWinner.row, kWinner.col, e.win.paid_text);
  } else {
    // WINNER and the paid text start at the same cell, so one run of spaces can hide either,
    // provided clear_width reaches the end of the text.
    PrintAt(game, kWinner.row, kWinner.col, std::string(e.win.clear_width, ' '));
  }
}

// The big winners' message, painted over with text or with a box.
void ShowBigWin(Game& game, bool shown) {
  const CasinoValues& e = CasinoOf(game);
  if (shown) {
    SetColour(game, e.win.big_colour);
    // The text is 29 characters long, so from column 6 it runs to column 34; the erasing label or
    // box has to cover that span.
    PrintAt(game, kBigWin.row, kBigWin.col, " BIG WINNERS PAID BY CASHIER ");
    return;
  }
  if (e.win.big_erase_label) PrintLabel(game, *e.win.big_erase_label);
  if (e.win.big_erase_box) SetBox(game, *e.win.big_erase_box);
}

}  // namespace

const WinRoutines kCasinoWin{
    .show_winner = ShowWinner, .show_paid = ShowPaid, .show_big_win = ShowBigWin};

const SpinRoutines kCasinoSpin{.draw_symbol = DrawSymbol};

}  // namespace slots
