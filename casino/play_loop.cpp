#include "casino/play_loop.h"

#include "casino/cabinet.h"
#include "casino/keys.h"
#include "casino/ledger.h"
#include "casino/states.h"
#include "reels/lamps.h"
#include "reels/money_panel.h"
#include "reels/payoff_chart.h"

namespace slots {

void StartProgram(Game& game) {
  game.machine.OpenScreen(game.edition.profile);
  LoadMenuTexts(game);
  LoadTables(game);
  game.state.automode = 0;
  DrawCabinet(game);
  DrawPayoffChart(game);
  ShowOpening(game);
  RunStates(game, GameStep::LoopTop);
}

void RunStates(Game& game, GameStep step) { RunStates(game, step, RunState); }

void ShowOpening(Game& game) {
  const EditionValues& e = game.edition;
  SetBox(game, e.opening_box);
  for (const Label& text : e.opening_texts) PrintLabel(game, text);
  if (e.opening_pause > 0) game.machine.Pause(e.opening_pause);
  OpenAccount(game);
  SetBox(game, e.opening_erase);
}

GameStep PlayLoop(Game& game) {
  const EditionValues& e = game.edition;
  GameState& s = game.state;
  PollStopKey(game);
  if (s.automode == 1) {
    s.coins_played = s.last_coins;
    s.plays += s.last_coins;
    s.slot_credits -= s.last_coins;
    if (e.automatic_pause > 0) game.machine.Pause(e.automatic_pause);
    if (s.slot_credits < 1) {
      s.auto_credit_call = 1;
      IncreaseCredit(game);
    }
    ShowMoneyPanel(game);
    return GameStep::Spin;
  }

  // Manual play: the coin message plate, the lamps off, then the coin entry.
  for (const Box& box : e.coin_plate_before_lamps) SetBox(game, box);
  s.coins_played = 0;
  ClearPaylineLamps(game);
  for (const Box& box : e.coin_plate_after_lamps) SetBox(game, box);
  for (;;) {
    const int coins = static_cast<int>(s.coins_played);
    SetColour(game, e.coin_message_colour);
    PrintAt(game, e.coin_message_row, e.coin_message_col, game.tables.play_messages[coins]);
    LightPaylineLamp(game, coins);
    s.last_coins = s.coins_played;
    if (s.space_spin_pending == 1) {
      s.space_spin_pending = 0;
      return GameStep::Spin;
    }
    if (coins == 3) return GameStep::Spin;
    WaitForKey(game);
    SetAutomode(game);
    if (s.key_code == 13) {
      s.coins_played += 1;
      ChargeCoin(game);
    }
    if (s.key_code == 32 && s.coins_played == 0) {
      s.coins_played = 1;
      ChargeCoin(game);
      s.space_spin_pending = 1;
      continue;
    }
    if (s.key_code == 32) return GameStep::Spin;
  }
}

void PollStopKey(Game& game) { PollStopKey(game, SetAutomode); }

void WaitForKey(Game& game) {
  ReadKey(game);
  const bool cashier = KeyIs(game, 'C');
  const bool quit = KeyIs(game, 'Q');
  if (quit && game.edition.quit_before_cashier) throw Transfer{GameStep::End};
  if (cashier) throw Transfer{GameStep::ServiceMenu};
  if (quit) {
    if (game.edition.quit_clears_viewport) game.screen.ClearViewport();
    throw Transfer{GameStep::End};
  }
}

void SetAutomode(Game& game) {
  GameState& s = game.state;
  if (KeyIs(game, 'A')) {
    s.automode = 1;
    ShowAutomodeIndicator(game);
  }
  if (KeyIs(game, 'S')) {
    s.automode = 0;
    ShowAutomodeIndicator(game);
  }
}

void ShowAutomodeIndicator(Game& game) {
  const EditionValues& e = game.edition;
  const bool on = game.state.automode == 1;
  const auto& box = on ? e.automode_on_box : e.automode_off_box;
  const auto& label = on ? e.automode_on_label : e.automode_off_label;
  if (box) SetBox(game, *box);
  if (label) PrintLabel(game, *label);
}

}  // namespace slots
