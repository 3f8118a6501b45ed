#include "edition_c/play_loop.h"

#include <string>

#include "casino/keys.h"
#include "edition_c/cashier.h"
#include "edition_c/layout.h"
#include "edition_c/pixel_font.h"
#include "edition_c/reels.h"
#include "platform/error.h"
#include "reels/money_panel.h"

namespace slots::edition_c {

namespace {

constexpr int kEnter = 13;
constexpr int kSpace = 32;

void PrintCoinText(Game& game) {
  PrintAt(game, kCoinRow, kCoinCol,
          game.tables.play_messages[static_cast<int>(game.state.coins_played)]);
}

}  // namespace

void StartProgram(Game& game) {
  game.machine.OpenScreen(ProfileId::C);
  game.machine.SeedRandom(game.machine.SecondsSinceMidnight());
  edition_c::LoadTables(game);
  LoadCabinetPicture(game);
  ShowOpening(game);
  RunStates(game, GameStep::LoopTop, RunState);
}

GameStep RunState(Game& game, GameStep step) {
  switch (step) {
    case GameStep::LoopTop:
      return PlayLoop(game);
    case GameStep::Spin:
      return SpinReels(game);
    case GameStep::CashierMenu:
      return QuickCashierMenu(game);
    default:
      break;
  }
  Fail("RunState", "edition C has no state " + std::to_string(static_cast<int>(step)));
}

GameStep PlayLoop(Game& game) {
  GameState& s = game.state;
  PollStopKey(game, SetAutomode);
  if (s.automode == 1) {
    s.coins_played = s.last_coins;
    s.plays += s.last_coins;
    s.slot_credits -= s.last_coins;
    if (s.slot_credits < 1) RaiseMarker(game);
    ShowMoneyPanel(game);
    return GameStep::Spin;
  }

  // Manual play: the coin box, the lamps off, then the coin entry.
  ShowBox(game, kCoinBox, kMagenta);
  s.coins_played = 0;
  PrintCoinText(game);
  game.screen.SelectPalette(1);
  ClearPaylineLamps(game);
  for (;;) {
    PrintCoinText(game);
    LightPaylineLamp(game, static_cast<int>(s.coins_played));
    // A spin asked for with the space bar and no coin starts before last_coins is
    // updated: it plays one coin while last_coins keeps the coins of the pass before.
    if (s.space_spin_pending == 1) {
      s.space_spin_pending = 0;
      return GameStep::Spin;
    }
    s.last_coins = s.coins_played;
    if (s.coins_played == 3) return GameStep::Spin;
    WaitForKey(game);
    SetAutomode(game);
    if (s.key_code == kEnter) {
      s.coins_played += 1;
      ChargeCoin(game);
    }
    if (s.key_code == kSpace && s.coins_played == 0) {
      s.coins_played = 1;
      ChargeCoin(game);
      s.space_spin_pending = 1;
      continue;
    }
    if (s.key_code == kSpace) return GameStep::Spin;
  }
}

void WaitForKey(Game& game) {
  ReadKey(game);
  if (KeyIs(game, 'C')) throw Transfer{GameStep::CashierMenu};
  if (KeyIs(game, 'Q')) {
    game.screen.ClearViewport();
    throw Transfer{GameStep::End};
  }
}

void SetAutomode(Game& game) {
  GameState& s = game.state;
  if (KeyIs(game, 'A')) {
    s.automode = 1;
    ShowBox(game, kAutomodeBox, kMagenta);
    DrawPixelText(game, "AUTOMODE", 5, 3, kMagenta);
  }
  if (KeyIs(game, 'S')) {
    s.automode = 0;
    game.screen.SelectPalette(1);
    RemoveBox(game, kAutomodeBox);
  }
}

void ChargeCoin(Game& game) {
  GameState& s = game.state;
  s.plays += 1;
  s.slot_credits -= 1;
  ShowMoneyPanel(game);
  if (s.slot_credits < 1) {
    RaiseMarker(game);
    ShowMoneyPanel(game);
  }
}

}  // namespace slots::edition_c
