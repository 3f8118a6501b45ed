#include "play/play_loop.h"

#include "play/keys.h"
#include "play/money_panel.h"

namespace slots {

namespace {
constexpr int kEnter = 13;
constexpr int kSpace = 32;
}  // namespace

GameStep PlayLoop(Game& game) {
  const PlayRoutines& play = game.record.play;
  const EditionValues& e = game.edition;
  GameState& s = game.state;
  PollStopKey(game);
  if (s.automode == 1) {
    s.coins_played = s.last_coins;
    s.plays += s.last_coins;
    s.slot_credits -= s.last_coins;
    if (e.play.automatic_pause > 0) game.machine.Pause(e.play.automatic_pause);
    if (s.slot_credits < 1) play.extend_credit(game);
    ShowMoneyPanel(game);
    return GameStep::Spin;
  }

  // Manual play: the coin plate and the lamps off, then the coin entry.
  s.coins_played = 0;
  play.show_coin_plate(game);
  for (;;) {
    const int coins = static_cast<int>(s.coins_played);
    SetColour(game, e.play.coin_message_colour);
    PrintAt(game, e.play.coin_message_row, e.play.coin_message_col,
            game.tables.play_messages[coins]);
    play.light_payline_lamp(game, coins);
    // Where the edition says so, a spin asked for with the space bar and no coin starts
    // before last_coins is updated: it plays one coin while last_coins keeps the coins of
    // the pass before.
    if (!e.play.space_spin_keeps_last_coins) s.last_coins = s.coins_played;
    if (s.space_spin_pending == 1) {
      s.space_spin_pending = 0;
      return GameStep::Spin;
    }
    s.last_coins = s.coins_played;
    if (coins == 3) return GameStep::Spin;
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

void PollStopKey(Game& game) {
  game.state.key_text = game.machine.PollKey();
  if (KeyIs(game, 'S')) SetAutomode(game);
}

void WaitForKey(Game& game) {
  ReadKey(game);
  if (KeyIs(game, 'C')) throw Transfer{game.edition.play.menu_step};
  if (KeyIs(game, 'Q')) {
    if (game.edition.play.quit_clears_viewport) game.screen.ClearViewport();
    throw Transfer{GameStep::End};
  }
}

void SetAutomode(Game& game) {
  const PlayRoutines& play = game.record.play;
  GameState& s = game.state;
  if (KeyIs(game, 'A')) {
    s.automode = 1;
    play.show_automode(game);
  }
  if (KeyIs(game, 'S')) {
    // The indicator goes without a word in its place: the words say it.
    if (s.automode == 1) game.machine.NoteWords("AUTOMODE off");
    s.automode = 0;
    play.show_automode(game);
  }
}

void ChargeCoin(Game& game) {
  GameState& s = game.state;
  s.plays += 1;
  s.slot_credits -= 1;
  ShowMoneyPanel(game);
  if (s.slot_credits < 1) {
    game.record.play.extend_credit(game);
    ShowMoneyPanel(game);
  }
}

}  // namespace slots
