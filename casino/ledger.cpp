/*
 * Changes or reports the two amounts in game.state, the marker and the slot credits, and shows the
 * outcome in the service panel. Each operation is a step of the game: it works, clears the panel
 * and returns the step to go to next. SettleAccount only reads the amounts, and NewAccount leaves
 * resetting them to OpenAccount.
 */
#include "casino/ledger.h"

#include "casino/casino_values.h"
#include "casino/play_loop.h"
#include "platform/format_number.h"
#include "play/money_panel.h"

namespace slots {

void ClearServicePanel(Game& game) {
  SetBox(game, CasinoOf(game).service.panel);
  if (CasinoOf(game).service.panel_shows_automode) ShowAutomodeIndicator(game);
}

GameStep IncreaseCredit(Game& game) {
  const CasinoValues& e = CasinoOf(game);
  GameState& s = game.state;
  ClearServicePanel(game);
  SetColour(game, e.service.message_colour);
  if (e.service.credit_box) SetBox(game, *e.service.credit_box);
  PrintAt(game, 20, 5, " YOU HAVE AN EXCELLENT CREDIT ");
  PrintAt(game, 21, 5, " HISTORY - YOUR SLOT WILL BE  ");
  PrintAt(game, 22, 5, " LOADED WITH $100 - AND YOUR  ");
  PrintAt(game, 23, 5, " MARKER INCREASED.  GOOD LUCK ");
  game.machine.Pause(3.5);
  s.marker += 100;
  s.slot_credits += 100;
  ShowMoneyPanel(game);
  ClearServicePanel(game);
  // The flag serves one call: it is cleared here so that a later increase is not taken for one
  // started by a coin charge.
  if (s.auto_credit_call == 1) {
    s.auto_credit_call = 0;
    return GameStep::LoopTop;
  }
  return GameStep::ServiceMenu;
}

namespace {
// The black message box of the account operations, or the cleared panel where an
// edition prints straight onto it.
void ShowAccountBox(Game& game, bool set_colour) {
  const CasinoValues& e = CasinoOf(game);
  if (e.service.account_boxes.empty()) {
    ClearServicePanel(game);
    return;
  }
  SetBox(game, e.service.account_boxes.front());
  if (set_colour) {
    SetColour(game, e.service.message_colour);
    SetBox(game, e.service.account_boxes.front());
  }
  for (std::size_t i = 1; i < e.service.account_boxes.size(); ++i)
    SetBox(game, e.service.account_boxes[i]);
}
}  // namespace

GameStep SettleAccount(Game& game) {
  const auto& texts = CasinoOf(game).service.settle_texts;
  const GameState& s = game.state;
  ShowAccountBox(game, true);
  PrintAt(game, 20, 5, " YOUR SLOT CREDITS ARE       ");
  game.screen.PrintText(FormatNumber(" $######", s.slot_credits));
  PrintAt(game, 21, 5, " YOUR MARKER AMOUNTS TO      ");
  game.screen.PrintText(FormatNumber(" $######", s.marker));
  // Positive when the player is ahead: credits of 130 against a marker of 100 give 30.
  const Number d = s.slot_credits - s.marker;
  if (d == 0) {
    PrintAt(game, 22, 5, texts[0]);
    PrintAt(game, 23, 5, texts[1]);
  } else if (d < 0) {
    PrintAt(game, 22, 5, texts[2]);
    game.screen.PrintText(FormatNumber(" $######", -d));
    PrintAt(game, 23, 5, texts[3]);
  } else {
    // Starts one column further right, but the format lacks the leading blank, so the amount ends
    // in the same column as in the other case.
    PrintAt(game, 22, 6, texts[4]);
    game.screen.PrintText(FormatNumber("$######", d));
    PrintAt(game, 23, 5, texts[5]);
  }
  game.machine.Pause(5);
  ClearServicePanel(game);
  return GameStep::ServiceMenu;
}

GameStep NewAccount(Game& game) {
  ShowAccountBox(game, false);
  PrintAt(game, 21, 5, " SETTLE YOUR OLD ACCOUNT WITH THE   ");
  PrintAt(game, 22, 5, " CASHIER.  A NEW ACCOUNT HAS BEEN    ");
  PrintAt(game, 23, 5, "             SET UP                  ");
  OpenAccount(game);
  game.machine.Pause(3.5);
  ClearServicePanel(game);
  return GameStep::LoopTop;
}

GameStep PayMarker(Game& game) {
  GameState& s = game.state;
  // Pays as much as the credits allow and leaves their difference unchanged. Credits 130 and
  // marker 100 become 30 and 0; credits 60 and marker 100 become 0 and 40.
  if (s.marker <= s.slot_credits) {
    s.slot_credits -= s.marker;
    s.marker = 0;
  } else {
    s.marker -= s.slot_credits;
    s.slot_credits = 0;
  }
  ShowMoneyPanel(game);
  ClearServicePanel(game);
  return GameStep::LoopTop;
}

}  // namespace slots
