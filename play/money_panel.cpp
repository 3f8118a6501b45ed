/*
 * Prints the account figures from the game state at the edition's places; opening an account sets
 * all four and then prints them the same way.
 */
#include "play/money_panel.h"

#include "platform/format_number.h"

namespace slots {

// Plays and payoffs take the count format, credits and marker the amount format.
void ShowMoneyPanel(Game& game) {
  const EditionValues& e = game.edition;
  const GameState& s = game.state;
  SetColour(game, e.money.colour);
  PrintAt(game, e.money.plays_row, e.money.col, FormatNumber(e.money.count_format, s.plays));
  PrintAt(game, e.money.credits_row, e.money.col,
          FormatNumber(e.money.amount_format, s.slot_credits));
  PrintAt(game, e.money.payoffs_row, e.money.col, FormatNumber(e.money.count_format, s.payoffs));
  PrintAt(game, e.money.marker_row, e.money.col, FormatNumber(e.money.amount_format, s.marker));
  game.screen.EndLine();
}

void OpenAccount(Game& game) {
  GameState& s = game.state;
  s.marker = 100;
  s.slot_credits = 100;
  s.plays = 0;
  s.payoffs = 0;
  ShowMoneyPanel(game);
}

}  // namespace slots
