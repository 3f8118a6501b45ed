/*
 * Turns win_coins from a finished spin into credits and payoffs, with the messages and tones
 * around it. PresentWin either counts the win up coin by coin or pays it in one sum, then both
 * paths meet again to zero win_coins and wipe the message. SpinReels hands PresentWin and
 * DrawSymbol to the shared spin as its routines.
 */
#include "reels/win.h"

#include <string>

#include "platform/format_number.h"
#include "reels/money_panel.h"
#include "reels/symbols.h"

namespace slots {

namespace {

constexpr int kWinRow = 9;
constexpr int kWinnerCol = 5;
constexpr int kBigWinRow = 19;
constexpr int kBigWinCol = 6;
constexpr int kBigWinThreshold = 100;  // larger wins are paid by the cashier
constexpr int kCountTone = 800;
constexpr double kCountPause = 0.3;
constexpr double kBigWinMessagePause = 2;
constexpr double kBigWinPaidPause = 4;

void ShowWinFigure(Game& game) {
  PrintAt(game, kWinRow, game.edition.win_figure_col, FormatNumber("###", game.state.win_coins));
}

// The win tone rises with the win: 20 Hz per coin above 850 Hz.
int WinTone(int win) { return 20 * win + 850; }

// Pays an ordinary win coin by coin, a tick and 0.3 seconds each.
void CountUp(Game& game, int count) {
  const EditionValues& e = game.edition;
  GameState& s = game.state;
  // The bound is a separate copy because win_coins falls on each pass: a win of 3 leaves 2, 1, 0
  // while credits and payoffs each gain 3.
  for (int i = 0; i < count; ++i) {
    game.machine.PlayTone(kCountTone, 1);
    s.slot_credits += 1;
    if (e.countup_prints_singly) {
      PrintAt(game, e.credits_row, e.money_col, FormatNumber(e.money_format, s.slot_credits));
    }
    s.payoffs += 1;
    if (e.countup_prints_singly) {
      PrintAt(game, e.payoffs_row, e.money_col, FormatNumber(e.count_format, s.payoffs));
    }
    s.win_coins = static_cast<Integer>(s.win_coins - 1);
    if (e.countup_prints_singly) {
      ShowWinFigure(game);
    } else {
      ShowMoneyPanel(game);
    }
    game.machine.Pause(kCountPause);
  }
}

// The cashier pays a big win at once, with the melody; the win shown is not counted down.
void PayBigWinner(Game& game) {
  const EditionValues& e = game.edition;
  GameState& s = game.state;
  PlayBigWinMelody(game);
  SetColour(game, e.big_win_colour);
  PrintAt(game, kBigWinRow, kBigWinCol, " BIG WINNERS PAID BY CASHIER ");
  game.machine.Pause(kBigWinMessagePause);
  // Both totals are raised before the panel is printed, so it shows the paid sums.
  s.slot_credits += s.win_coins;
  s.payoffs += s.win_coins;
  ShowMoneyPanel(game);
  game.machine.Pause(kBigWinPaidPause);
  if (e.big_win_erase_label) PrintLabel(game, *e.big_win_erase_label);
  if (e.big_win_erase_box) SetBox(game, *e.big_win_erase_box);
}

}  // namespace

void PresentWin(Game& game) {
  const EditionValues& e = game.edition;
  GameState& s = game.state;
  if (s.win_coins == 0) {
    if (e.no_win_pause > 0) game.machine.Pause(e.no_win_pause);
    return;
  }
  SetColour(game, e.win_colour);
  PrintAt(game, kWinRow, kWinnerCol, " WINNER ");
  ShowWinFigure(game);
  const int count = s.win_coins;
  game.machine.PlayTone(WinTone(s.win_coins), 1);
  game.machine.Pause(e.win_tone_pause);
  // Exactly 100 is still counted up, with 30 seconds of pauses; 101 is paid at once.
  if (s.win_coins > kBigWinThreshold) {
    PayBigWinner(game);
  } else {
    CountUp(game, count);
  }
  // The big-win path leaves the amount standing, so it is cleared here for both.
  s.win_coins = 0;
  // Either payment may have changed the colour since the first message.
  SetColour(game, e.win_colour);
  PrintAt(game, kWinRow, kWinnerCol, e.win_paid_text);
  game.machine.Pause(e.win_paid_pause);
  PrintAt(game, kWinRow, kWinnerCol, std::string(e.win_clear_width, ' '));
}

GameStep SpinReels(Game& game) {
  // The second argument selects another overload, so this is no recursion.
  static constexpr SpinRoutines kRoutines{DrawSymbol, PresentWin};
  return SpinReels(game, kRoutines);
}

}  // namespace slots
