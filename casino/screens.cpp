#include "casino/screens.h"

#include "casino/ledger.h"

namespace slots {

GameStep ShowInformation(Game& game) {
  const EditionValues& e = game.edition;
  for (const InformationPage& page : e.information_pages) {
    if (e.information_box) {
      SetBox(game, *e.information_box);
    } else {
      ClearServicePanel(game);
    }
    SetColour(game, e.information_colour);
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
  const EditionValues& e = game.edition;
  // No colour of its own: the farewell takes the one the panel's AUTOMODE indicator left.
  ClearServicePanel(game);
  if (e.farewell_box) SetBox(game, *e.farewell_box);
  for (const Label& line : e.farewell_texts) PrintLabel(game, line);
  game.machine.Pause(e.farewell_pause);
  SetBox(game, e.farewell_black);
  if (e.farewell_clears) game.screen.ClearViewport();
  return GameStep::End;
}

}  // namespace slots
