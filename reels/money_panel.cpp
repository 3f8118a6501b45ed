/*
 * Switches to the edition's money colour, then formats the state's plays and payoffs as counts and
 * its credits and marker as money, at column 13.
 */
#include "reels/money_panel.h"

#include "platform/format_number.h"

namespace slots {

void ShowMoneyPanel(Game& game) {
  const EditionValues& e = game.edition;
  const GameState& s = game.state;
  SetColour(game, e.money_colour);
  PrintAt(game, 13, 13, FormatNumber(e.count_format, s.plays));
  PrintAt(game, 11, 13, FormatNumber(e.money_format, s.slot_credits));
  PrintAt(game, 15, 13, FormatNumber(e.count_format, s.payoffs));
  PrintAt(game, 17, 13, FormatNumber(e.money_format, s.marker));
  game.screen.EndLine();
}

}  // namespace slots
