/*
 * Starts a casino game and ties the shared state loop to the casino's routines. StartCasino
 * prepares screen, random numbers and tables, draws the cabinet, chart and opening, then hands
 * control to RunStates, which works through the state table. The play routines are reached through
 * kCasinoPlay, and what differs between editions comes from CasinoOf.
 */
#include "casino/play_loop.h"

#include "casino/cabinet.h"
#include "casino/casino_values.h"
#include "casino/lamps.h"
#include "casino/ledger.h"
#include "casino/menus.h"
#include "casino/payoff_chart.h"
#include "casino/screens.h"
#include "play/money_panel.h"
#include "play/spin.h"

namespace slots {

namespace {

void ShowCoinPlate(Game& game) {
  const CasinoValues& e = CasinoOf(game);
  for (const Box& box : e.play.coin_plate_before_lamps) SetBox(game, box);
  // Leaves the lamp viewport in force, so the second group of boxes has to follow it.
  ClearPaylineLamps(game);
  for (const Box& box : e.play.coin_plate_after_lamps) SetBox(game, box);
}

// A coin charge or automatic play used up the credits: the credit increase, which comes
// back here and not to the service menu.
void ExtendCredit(Game& game) {
  game.state.auto_credit_call = 1;
  // The returned step is dropped: with the flag at 1 the caller simply carries on.
  IncreaseCredit(game);
}

}  // namespace

const PlayRoutines kCasinoPlay{.show_coin_plate = ShowCoinPlate,
                               .light_payline_lamp = LightPaylineLamp,
                               .show_automode = ShowAutomodeIndicator,
                               .extend_credit = ExtendCredit};

const StateRoutines kCasinoStates = MakeStateRoutines({
    {GameStep::LoopTop, PlayLoop},
    {GameStep::Spin, SpinReels},
    {GameStep::ServiceMenu, ServiceMenu},
    {GameStep::CashierMenu, CashierMenu},
    {GameStep::Information, ShowInformation},
    {GameStep::EndPlay, EndPlay},
    {GameStep::IncreaseCredit, IncreaseCredit},
    {GameStep::Settle, SettleAccount},
    {GameStep::NewAccount, NewAccount},
    {GameStep::PayMarker, PayMarker},
});

void StartCasino(Game& game) {
  game.machine.OpenScreen(game.edition.profile);
  game.machine.SeedRandom(game.machine.SecondsSinceMidnight());
  LoadMenuTexts(game);
  LoadTables(game);
  game.state.automode = 0;
  DrawCabinet(game);
  DrawPayoffChart(game);
  ShowOpening(game);
  RunStates(game, GameStep::LoopTop);
}

void LoadMenuTexts(Game& game) {
  const CasinoValues& e = CasinoOf(game);
  // Choices count from 1; a 0 confirmed with Enter would index before the first entry.
  game.state.cashier_choice = 1;
  game.state.service_choice = 1;
  game.tables.service_title = e.service_title;
  // Shifts to counting from 1: label 5, the cashier's first, is e.menu_labels[4].
  for (int i = 1; i <= 9; ++i) game.tables.menu_labels[i] = e.menu_labels[i - 1];
}

void ShowOpening(Game& game) {
  const CasinoValues& e = CasinoOf(game);
  SetBox(game, e.opening.box);
  for (const Label& text : e.opening.texts) PrintLabel(game, text);
  if (e.opening.pause > 0) game.machine.Pause(e.opening.pause);
  OpenAccount(game);
  // Erased last, so the message stays up while the account is opened.
  SetBox(game, e.opening.erase);
}

void ShowAutomodeIndicator(Game& game) {
  const CasinoValues& e = CasinoOf(game);
  const bool on = game.state.automode == 1;
  const auto& box = on ? e.play.automode_on.box : e.play.automode_off.box;
  const auto& label = on ? e.play.automode_on.label : e.play.automode_off.label;
  // The box goes first, or it would cover the label.
  if (box) SetBox(game, *box);
  if (label) PrintLabel(game, *label);
}

}  // namespace slots
