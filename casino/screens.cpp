/*
 * Shows the information pages and the farewell, both timed by pauses from the edition's values.
 * Each routine runs to its end and returns the step that follows, the service menu or the end of
 * the program.
 */
#include "casino/screens.h"

#include "casino/casino_values.h"
#include "casino/ledger.h"

namespace slots {

GameStep ShowInformation(Game& game) {
  const CasinoValues& e = CasinoOf(game);
  for (const InformationPage& page : e.information.pages) {
    // The background is repainted for each page, so lines of the page before do not remain between
    // the new ones.
    if (e.information.box) {
      SetBox(game, *e.information.box);
    } else {
      ClearServicePanel(game);
    }
    SetColour(game, e.information.colour);
    for (const Label& line : page.lines) {
      PrintLabel(game, line);
      if (page.line_ends) game.screen.EndLine();
    }
    game.machine.Pause(page.pause);
  }
  ClearServicePanel(game);
  return GameStep::ServiceMenu;
}

GameStep EndPlay(Game& game) {
  const CasinoValues& e = CasinoOf(game);
  // No colour of its own: the farewell takes the one the panel's AUTOMODE indicator left.
  ClearServicePanel(game);
  if (e.farewell.box) SetBox(game, *e.farewell.box);
  for (const Label& line : e.farewell.texts) PrintLabel(game, line);
  game.machine.Pause(e.farewell.pause);
  // Painted after the pause, or the farewell would be gone before it could be read.
  SetBox(game, e.farewell.black);
  if (e.farewell.clears) game.screen.ClearViewport();
  return GameStep::End;
}

}  // namespace slots
