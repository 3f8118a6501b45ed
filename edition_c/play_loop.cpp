/*
 * Gives the shared play loop edition C's drawings and states, and starts the program.
 * StartEditionC prepares the screen, random numbers and tables, shows the picture and the opening,
 * then hands control to RunStates, which begins at the loop top.
 */
#include "edition_c/play_loop.h"

#include "edition_c/cashier.h"
#include "edition_c/layout.h"
#include "edition_c/pixel_font.h"
#include "edition_c/reels.h"
#include "play/spin.h"

namespace slots::edition_c {

namespace {

// The coin box, its text, the lamps off.
void ShowCoinPlateC(Game& game) {
  const EditionValues& e = game.edition;
  ShowBox(game, kCoinBox, kMagenta);
  PrintAt(game, e.play.coin_message_row, e.play.coin_message_col,
          game.tables.play_messages[static_cast<int>(game.state.coins_played)]);
  game.screen.SelectPalette(1);
  // Comes last because it leaves the viewport on the lamps instead of the coin box.
  ClearPaylineLampsC(game);
}

// The AUTOMODE label in its box, or the box removed.
void ShowAutomode(Game& game) {
  if (game.state.automode == 1) {
    ShowBox(game, kAutomodeBox, kMagenta);
    DrawPixelText(game, "AUTOMODE", 5, 3, kMagenta);
  } else {
    game.screen.SelectPalette(1);
    RemoveBox(game, kAutomodeBox);
  }
}

}  // namespace

const PlayRoutines kPlayC{.show_coin_plate = ShowCoinPlateC,
                          .light_payline_lamp = LightPaylineLampC,
                          .show_automode = ShowAutomode,
                          .extend_credit = RaiseMarker};

const StateRoutines kStatesC = MakeStateRoutines({
    {GameStep::LoopTop, PlayLoop},
    {GameStep::Spin, SpinReels},
    {GameStep::CashierMenu, QuickCashierMenu},
});

void StartEditionC(Game& game) {
  game.machine.OpenScreen(ProfileId::C);
  game.machine.SeedRandom(game.machine.SecondsSinceMidnight());
  LoadTablesC(game);
  // The picture's path must already be in StateOf(game) here, and the picture must be up before
  // the opening draws its box on it.
  LoadCabinetPicture(game);
  ShowOpeningC(game);
  RunStates(game, GameStep::LoopTop);
}

}  // namespace slots::edition_c
