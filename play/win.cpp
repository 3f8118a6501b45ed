#include "play/win.h"

#include "platform/format_number.h"
#include "play/money_panel.h"
#include "play/spin.h"

namespace slots {

namespace {

constexpr int kBigWinThreshold = 100;  // larger wins are paid by the cashier
constexpr int kCountTone = 800;
constexpr double kCountPause = 0.3;
constexpr double kBigWinMessagePause = 2;
constexpr double kBigWinPaidPause = 4;

void ShowWinFigure(Game& game) {
  const EditionValues& e = game.edition;
  PrintAt(game, e.win.figure_row, e.win.figure_col, FormatNumber("###", game.state.win_coins));
}

// The win tone rises with the win: 20 Hz per coin above the edition's base.
int WinTone(const Game& game, int win) { return 20 * win + game.edition.win.tone_base; }

// Pays an ordinary win coin by coin, a tick and 0.3 seconds each.
void CountUp(Game& game, int count) {
  const EditionValues& e = game.edition;
  GameState& s = game.state;
  for (int i = 0; i < count; ++i) {
    game.machine.PlayTone(kCountTone, 1);
    s.slot_credits += 1;
    s.payoffs += 1;
    s.win_coins = static_cast<Integer>(s.win_coins - 1);
    if (e.win.countup_prints_singly) {
      PrintAt(game, e.money.credits_row, e.money.col,
              FormatNumber(e.money.amount_format, s.slot_credits));
      PrintAt(game, e.money.payoffs_row, e.money.col,
              FormatNumber(e.money.count_format, s.payoffs));
      ShowWinFigure(game);
    } else {
      ShowMoneyPanel(game);
    }
    game.machine.Pause(kCountPause);
  }
}

// The cashier pays a big win at once, with the melody; the win shown is not counted down.
void PayBigWinner(Game& game) {
  const WinRoutines& win = game.record.win;
  GameState& s = game.state;
  PlayBigWinMelody(game);
  win.show_big_win(game, true);
  game.machine.Pause(kBigWinMessagePause);
  s.slot_credits += s.win_coins;
  s.payoffs += s.win_coins;
  ShowMoneyPanel(game);
  game.machine.Pause(kBigWinPaidPause);
  win.show_big_win(game, false);
}

}  // namespace

void PresentWin(Game& game) {
  const WinRoutines& win = game.record.win;
  const EditionValues& e = game.edition;
  GameState& s = game.state;
  if (s.win_coins == 0) {
    if (e.win.no_win_pause > 0) game.machine.Pause(e.win.no_win_pause);
    return;
  }
  const bool big = s.win_coins > kBigWinThreshold;
  if (big && e.win.big_paid_at_once) {
    PayBigWinner(game);
    s.win_coins = 0;
    return;
  }
  win.show_winner(game);
  ShowWinFigure(game);
  const int count = s.win_coins;
  game.machine.PlayTone(WinTone(game, s.win_coins), 1);
  game.machine.Pause(e.win.tone_pause);
  if (big) {
    PayBigWinner(game);
  } else {
    CountUp(game, count);
  }
  s.win_coins = 0;
  win.show_paid(game, true);
  game.machine.Pause(e.win.paid_pause);
  win.show_paid(game, false);
}

}  // namespace slots
