// The spine on the scripted machine: start-up, the opening, coin entry, AUTOMODE and the
// quit keys, for editions A and B.

#include "casino/play_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/scripted/scripted_machine.h"
#include "tests/scenario.h"

namespace slots {
namespace {

// Every spin of these scenarios stops at 1, 1, 1, which pays nothing on any line, so that
// the account moves by the coins alone.
using scenario::kEnter;

// Every pass of the loop top is counted, and a run that passes it more than `pass_limit`
// times stops there with a failure that says where it stood: a loop that never ends fails
// the test instead of hanging it.
struct Scenario : scenario::Scenario {
  explicit Scenario(EditionId id) : scenario::Scenario(id) {
    for (int spin = 0; spin < 20; ++spin) machine.ForceStops({1, 1, 1});
    machine.on_poll = [this] {
      ++passes;
      if (at_pass) at_pass();
      if (passes > pass_limit) {
        const GameState& s = game.state;
        ADD_FAILURE() << "still looping after " << pass_limit
                      << " passes of the loop top: automode " << s.automode << ", plays " << s.plays
                      << ", credits " << s.slot_credits << ", last coins " << s.last_coins;
        throw ScriptExhausted{};
      }
    };
    machine.on_pause = [this](int ticks) {
      if (!pressed_in_first_spin && game.state.plays > 0) {
        pressed_in_first_spin = true;
        for (const auto& key : during_first_spin) machine.TypeAt(machine.now(), key);
      }
      if (at_pause) at_pause(ticks);
    };
  }
  ::testing::AssertionResult ShowsText(int row, int col, const std::string& text,
                                       int colour) const {
    return scenario::ShowsText(machine.screen(), row, col, text, colour);
  }
  int StopClicks() const {
    int clicks = 0;
    for (const auto& tone : machine.tones()) clicks += tone.frequency == 80;
    return clicks;
  }

  int passes = 0;
  int pass_limit = 60;
  std::function<void()> at_pass;      // at every pass of the loop top, before its poll
  std::function<void(int)> at_pause;  // at every pause, with its ticks
  // Keys pressed at the first pause after a coin is booked (the first reel's stop): the
  // loop top's polls see them from then on, one a pass.
  std::vector<std::string> during_first_spin;

 private:
  bool pressed_in_first_spin = false;
};

TEST(PlayLoop, OpeningLoadsTheAccountAfterItsPause) {
  Scenario a(EditionId::A);
  EXPECT_FALSE(a.Run());
  const GameState& s = a.game.state;
  EXPECT_EQ(s.slot_credits, 100);
  EXPECT_EQ(s.marker, 100);
  EXPECT_EQ(s.plays, 0);
  EXPECT_EQ(s.payoffs, 0);
  EXPECT_EQ(s.automode, 0);
  EXPECT_EQ(s.service_choice, 1);
  EXPECT_EQ(s.cashier_choice, 1);
  // 3.5 s is 64 ticks; the first of them may be short.
  EXPECT_GE(a.machine.ticks(), 64);
  // The opening box is erased into the cabinet's brown; the coin plate shows its message.
  EXPECT_EQ(a.machine.screen().Pixel(172, 277), 6);
  EXPECT_TRUE(a.ShowsText(21, 32, "  INSERT COINS  ", 4));
  EXPECT_EQ(a.machine.screen().Pixel(244, 278), 2);  // the green plate (under the text row)

  Scenario b(EditionId::B);
  EXPECT_FALSE(b.Run());
  EXPECT_EQ(b.game.state.slot_credits, 100);
  EXPECT_LT(b.machine.now(), 1.0);  // edition B opens without a pause
  EXPECT_TRUE(b.ShowsText(21, 35, "INSERT COINS", 1));
}

// Edition A shows its opening box through a pause of 3.5 s and opens the account only
// afterwards; edition B erases the box at once.
TEST(PlayLoop, OpeningBoxAndPause) {
  using scenario::AllPixels;
  Scenario a(EditionId::A);
  std::vector<std::pair<int, Screen>> shown;
  std::vector<GameState> states;
  a.at_pause = [&](int ticks) {
    shown.emplace_back(ticks, a.machine.screen());
    states.push_back(a.game.state);
  };
  EXPECT_FALSE(a.Run());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, 64);  // 3.5 s
  const Screen& box = shown[0].second;
  // Black inside (172,277)-(355,324), framed green just outside it.
  for (const Rect& frame : {Rect{171, 276, 356, 276}, Rect{171, 325, 356, 325},
                            Rect{171, 276, 171, 325}, Rect{356, 276, 356, 325}}) {
    EXPECT_TRUE(AllPixels(box, frame, 2));
  }
  for (const Rect& margin : {Rect{172, 277, 355, 279}, Rect{172, 322, 355, 324},
                             Rect{172, 280, 175, 321}, Rect{352, 280, 355, 321}}) {
    EXPECT_TRUE(AllPixels(box, margin, 0));
  }
  // The three texts in red, the colour the cabinet leaves.
  EXPECT_TRUE(scenario::ShowsText(box, 21, 23, " YOU HAVE $100 CREDIT ", 4));
  EXPECT_TRUE(scenario::ShowsText(box, 22, 23, " THE CASHIER HAS YOUR ", 4));
  EXPECT_TRUE(scenario::ShowsText(box, 23, 23, "        MARKER        ", 4));
  // The money panel is still blank and the account not yet open.
  for (int row : {11, 13, 15, 17}) EXPECT_EQ(scenario::ReadText(box, row, 13, 7), "       ") << row;
  EXPECT_EQ(states[0].slot_credits, 0);
  EXPECT_EQ(states[0].marker, 0);
  // Afterwards the panel shows the account and the box is brown again below the coin plate.
  const std::string panel[] = {"   $100", "      0", "      0", "   $100"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.Text(11 + 2 * i, 13, 7), panel[i]);
  EXPECT_TRUE(AllPixels(a.machine.screen(), {171, 297, 356, 321}, 6));

  Scenario b(EditionId::B);
  int b_pauses = 0;
  b.at_pause = [&](int) { ++b_pauses; };
  EXPECT_FALSE(b.Run());
  EXPECT_EQ(b_pauses, 0);
  // The box (193,277)-(400,324) and its frame are dark again below the coin plate: the
  // lines of the opening are gone.
  EXPECT_TRUE(AllPixels(b.machine.screen(), {192, 297, 401, 325}, 0));
  EXPECT_EQ(b.Text(11, 13, 6), "  $100");
  EXPECT_EQ(b.Text(17, 13, 6), "  $100");
}

TEST(PlayLoop, TablesComeFromTheEditionsConstantList) {
  Scenario a(EditionId::A);
  a.Run();
  const Tables& t = a.game.tables;
  EXPECT_EQ(t.service_title, "CASINO SERVICE");
  EXPECT_EQ(t.menu_labels[1], "<A> Account");
  EXPECT_EQ(t.menu_labels[9], "<M> Pay Marker");
  EXPECT_EQ(t.row_top[3], 190);
  EXPECT_EQ(t.reel_right[1], 280);
  EXPECT_EQ(t.symbol_colours[7], 7);
  EXPECT_EQ(t.reel_strips[1][1], 5);
  EXPECT_EQ(t.reel_strips[19][3], 1);
  EXPECT_EQ(t.reel_strips[6][2], 7);
  EXPECT_EQ(t.melody_freqs[1], 1000);
  EXPECT_EQ(t.melody_ticks[27], 16);
  EXPECT_EQ(t.melody_length, 27);
  EXPECT_EQ(t.payoff_table[7], 500);
  EXPECT_EQ(t.click_freq, 100);
  float melody_ticks = 0;
  for (int n = 1; n <= 27; ++n) melody_ticks += t.melody_ticks[n];
  EXPECT_EQ(melody_ticks, 110);

  Scenario b(EditionId::B);
  b.Run();
  EXPECT_EQ(b.game.tables.service_title, " CASINO SERVICE");
  EXPECT_EQ(b.game.tables.menu_labels[9], "<M>arker Pay  ");
  EXPECT_EQ(b.game.tables.reel_left[1], 270);
  EXPECT_EQ(b.game.tables.symbol_colours[3], 1);
  EXPECT_EQ(b.game.tables.play_messages[3], "THREE PLAYED");
}

TEST(PlayLoop, CoinEntryCharges) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;            // pressed while the game waits
    std::vector<std::string> during_opening;  // pressed at once: waiting at the first poll
    std::vector<std::string> during_spin;     // pressed during the spin, read by the next poll
    float plays;
    float coins_waiting;  // coins in when the script ran out
  };
  const Case cases[] = {
      {"one Enter waits for more", {kEnter}, {}, {}, 1, 1},
      {"space with no coin inserts one and spins", {" "}, {}, {}, 1, 0},
      {"space after two coins spins them", {kEnter, kEnter, " "}, {}, {}, 2, 0},
      {"the third coin spins by itself", {kEnter, kEnter, kEnter}, {}, {kEnter}, 3, 0},
      // The loop top drops exactly one waiting key; the others reach the coin entry.
      {"of two keys waiting after a spin one is a coin",
       {kEnter, kEnter, kEnter},
       {},
       {kEnter, kEnter},
       4,
       1},
      {"of two keys pressed during the opening one is a coin", {}, {kEnter, kEnter}, {}, 1, 1},
      {"other keys only redraw the message",
       {"x", "7", ScriptedMachine::Key::Left, kEnter},
       {},
       {},
       1,
       1},
  };
  for (const Case& c : cases) {
    for (EditionId id : {EditionId::A, EditionId::B}) {
      Scenario run(id);
      run.machine.TypeKeys(c.keys);
      for (const auto& key : c.during_opening) run.machine.TypeAt(0, key);
      run.machine.TypeBeforePoll(2, c.during_spin);
      EXPECT_FALSE(run.Run()) << c.name;
      EXPECT_EQ(run.game.state.plays, c.plays) << c.name;
      EXPECT_EQ(run.game.state.slot_credits, 100 - c.plays) << c.name;
      EXPECT_EQ(run.game.state.coins_played, c.coins_waiting) << c.name;
    }
  }
}

TEST(PlayLoop, AutomaticPlayRepeatsTheLastCoinsUntilS) {
  // A, two coins and space: one manual spin, then one automatic spin for each key pressed
  // during it that the loop top's poll discards, until S stops it.
  Scenario a(EditionId::A);
  for (const char* key : {"A", kEnter, kEnter, " "}) a.machine.Type(key);
  a.machine.TypeBeforePoll(2, {"x", "x", "x", "S"});
  EXPECT_FALSE(a.Run());
  const GameState& s = a.game.state;
  EXPECT_EQ(s.automode, 0);
  EXPECT_EQ(s.plays, 2 + 3 * 2);
  EXPECT_EQ(s.slot_credits, 100 - 8);
  EXPECT_TRUE(a.ShowsText(24, 35, std::string(10, static_cast<char>(219)), 6));

  // Edition B pauses a second after charging each automatic play.
  Scenario b(EditionId::B);
  for (const char* key : {"a", kEnter, " "}) b.machine.Type(key);
  b.machine.TypeBeforePoll(2, {"x", "x", "s"});
  EXPECT_FALSE(b.Run());
  EXPECT_EQ(b.game.state.plays, 1 + 2);
  EXPECT_GE(b.machine.now(), 2 * (18.0 / kTicksPerSecond));
}

TEST(PlayLoop, AutomaticPlayWithNoCoinsPassesOncePerFrame) {
  // AUTOMODE switched on with no coin in, then Play from the service menu: the loop top
  // passes without charging or spinning, once a frame on edition A and once a second
  // (its pause after the charge) on edition B, until S.
  for (EditionId id : {EditionId::A, EditionId::B}) {
    Scenario run(id);
    run.machine.TypeKeys({"A", "C", "P"});
    run.machine.TypeAt(20, "S");
    int polls = 0;
    double first_pass = 0;
    run.machine.on_poll = [&] {
      if (++polls == 2) first_pass = run.machine.now();
    };
    EXPECT_FALSE(run.Run());
    const GameState& s = run.game.state;
    EXPECT_EQ(s.automode, 0);
    EXPECT_EQ(s.plays, 0);
    EXPECT_EQ(s.slot_credits, 100);
    EXPECT_EQ(run.machine.tones().size(), 0u);
    EXPECT_NEAR(run.machine.now(), 20, 1.0);
    const double passes_per_second = (polls - 2) / (20 - first_pass);
    EXPECT_NEAR(passes_per_second, id == EditionId::A ? 60 : kTicksPerSecond / 18, 1) << polls;
  }
}

// Each automatic pass charges its coins and prints the money panel again before it spins,
// so after losing spins the figures on the screen follow the account.
TEST(PlayLoop, AutomaticPassReprintsTheMoneyPanel) {
  struct Case {
    EditionId id;
    int width;
    std::vector<std::string> credits;  // on the screen at each pass of the loop top
    std::vector<std::string> plays;
  };
  const Case cases[] = {
      {EditionId::A,
       7,
       {"   $100", "    $98", "    $96", "    $94"},
       {"      0", "      2", "      4", "      6"}},
      {EditionId::B,
       6,
       {"  $100", "   $98", "   $96", "   $94"},
       {"     0", "     2", "     4", "     6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id == EditionId::A ? "edition A" : "edition B");
    Scenario run(c.id);
    // A manual spin of two coins, then two automatic ones; S is read by the fourth pass.
    run.during_first_spin = {"x", "x", "S"};
    std::vector<std::string> credits, plays;
    std::vector<float> state_credits, state_plays;
    run.at_pass = [&] {
      credits.push_back(run.Text(11, 13, c.width));
      plays.push_back(run.Text(13, 13, c.width));
      state_credits.push_back(run.game.state.slot_credits);
      state_plays.push_back(run.game.state.plays);
    };
    EXPECT_FALSE(run.Run({"A", kEnter, kEnter, " "}));
    EXPECT_EQ(credits, c.credits);
    EXPECT_EQ(plays, c.plays);
    EXPECT_EQ(state_credits, (std::vector<float>{100, 98, 96, 94}));
    EXPECT_EQ(state_plays, (std::vector<float>{0, 2, 4, 6}));
    EXPECT_EQ(run.StopClicks(), 3 * 3);
  }
}

// What the coin entry shows of the coins in: the coin message and the lit payline lamps.
struct CoinLook {
  EditionId id;
  int col;  // of the message, on row 21
  const char* messages[4];
  int ink;
  Point lamp[4];  // a pixel inside the first lamp of each line, 1..3
  int lit;
  int unlit;

  // Whether `screen` shows `coins` coins in.
  void Expect(const Screen& screen, int coins) const {
    SCOPED_TRACE(std::to_string(coins) + " coins");
    EXPECT_TRUE(scenario::ShowsText(screen, 21, col, messages[coins], ink));
    for (int line = 1; line <= 3; ++line) {
      EXPECT_EQ(screen.Pixel(lamp[line].x, lamp[line].y), line <= coins ? lit : unlit)
          << "line " << line;
    }
  }
};
const CoinLook kCoinLooks[] = {
    {EditionId::A,
     32,
     {"  INSERT COINS  ", "   ONE PLAYED   ", "   TWO PLAYED   ", "  THREE PLAYED  "},
     4,
     {{}, {196, 166}, {196, 126}, {196, 206}},
     14,
     6},
    {EditionId::B,
     35,
     {"INSERT COINS", " ONE PLAYED ", " TWO PLAYED ", "THREE PLAYED"},
     1,
     {{}, {211, 166}, {211, 126}, {211, 206}},
     1,
     0},
};

// The screen at the first pause after a coin is booked: the first reel has stopped.
struct FirstSpinShot {
  explicit FirstSpinShot(Scenario& run) {
    run.at_pause = [this, &run](int) {
      if (screen || run.game.state.plays == 0) return;
      screen = run.machine.screen();
      state = run.game.state;
    };
  }
  std::optional<Screen> screen;
  GameState state;
};

// Each coin prints its message and lights its payline's lamps, centre, top, bottom; the
// third starts the spin with all three shown.
TEST(PlayLoop, EachCoinShowsItsMessageAndLightsItsLine) {
  for (const CoinLook& look : kCoinLooks) {
    SCOPED_TRACE(look.id == EditionId::A ? "edition A" : "edition B");
    for (int coins = 0; coins <= 2; ++coins) {
      Scenario run(look.id);
      EXPECT_FALSE(run.Run(std::vector<std::string>(coins, kEnter)));
      look.Expect(run.machine.screen(), coins);
    }
    Scenario run(look.id);
    FirstSpinShot spin(run);
    EXPECT_FALSE(run.Run({kEnter, kEnter, kEnter}));
    ASSERT_TRUE(spin.screen);
    look.Expect(*spin.screen, 3);
  }
}

// Space with no coin in books one coin and shows it (the coin message and the centre line's
// lamps) before the spin starts. The coins of that play are noted as the last play's before
// the spin, so automatic play switched on before it repeats one coin.
TEST(PlayLoop, SpaceWithNoCoinShowsOneCoinBeforeItSpins) {
  for (const CoinLook& look : kCoinLooks) {
    SCOPED_TRACE(look.id == EditionId::A ? "edition A" : "edition B");
    Scenario run(look.id);
    run.during_first_spin = {"x", "S"};  // one automatic spin
    FirstSpinShot spin(run);
    EXPECT_FALSE(run.Run({"A", " "}));
    ASSERT_TRUE(spin.screen);
    look.Expect(*spin.screen, 1);
    EXPECT_EQ(spin.state.coins_played, 1);
    EXPECT_EQ(spin.state.last_coins, 1);
    EXPECT_EQ(spin.state.plays, 1);
    EXPECT_EQ(spin.state.slot_credits, 99);
    // The automatic spin repeats that one coin.
    const GameState& s = run.game.state;
    EXPECT_EQ(s.plays, 2);
    EXPECT_EQ(s.slot_credits, 98);
    EXPECT_EQ(s.automode, 0);
    EXPECT_EQ(run.StopClicks(), 2 * 3);
  }
}

// Between automatic spins the loop top reads one waiting key and acts only on S: C and Q
// pressed then are thrown away and play goes on to the next spin.
TEST(PlayLoop, CAndQDuringAutomaticPlayAreDiscarded) {
  const struct {
    EditionId id;
    const char* name;
    int insert_col;  // of the coin entry's message on row 21
    std::string insert;
  } editions[] = {
      {EditionId::A, "edition A", 32, "  INSERT COINS  "},
      {EditionId::B, "edition B", 35, "INSERT COINS"},
  };
  for (const char* key : {"C", "c", "Q", "q"}) {
    for (const auto& e : editions) {
      SCOPED_TRACE(std::string(key) + " on " + e.name);
      Scenario run(e.id);
      run.during_first_spin = {key, "S"};
      EXPECT_FALSE(run.Run({"A", kEnter, " "}));
      EXPECT_FALSE(run.machine.shut_down());
      const GameState& s = run.game.state;
      EXPECT_EQ(s.plays, 2);  // the manual spin and one automatic spin
      EXPECT_EQ(run.StopClicks(), 2 * 3);
      EXPECT_EQ(s.automode, 0);
      EXPECT_EQ(run.passes, 3);
      // Back in the coin entry, not in a menu.
      EXPECT_EQ(run.Text(21, e.insert_col, static_cast<int>(e.insert.size())), e.insert);
    }
  }
}

// AUTOMODE switched on with no coin in and left through the service menu's Play: every pass
// charges nothing and spins nothing (edition B still waits its second) until S.
TEST(PlayLoop, AutomaticPlayWithNoCoinsPassesUntilS) {
  const struct {
    EditionId id;
    const char* name;
    std::vector<int> pauses;
  } editions[] = {
      {EditionId::A, "edition A", {64}},              // the opening's only
      {EditionId::B, "edition B", {18, 18, 18, 18}},  // the pass that reads S has none
  };
  for (const auto& e : editions) {
    SCOPED_TRACE(e.name);
    Scenario run(e.id);
    int automatic = 0;
    std::vector<int> pauses;
    run.at_pass = [&] {
      if (run.game.state.automode != 1) return;
      if (++automatic == 5) run.machine.TypeAt(run.machine.now(), "S");
    };
    run.at_pause = [&](int ticks) { pauses.push_back(ticks); };
    EXPECT_FALSE(run.Run({"A", "C", "P"}));
    EXPECT_EQ(automatic, 5);
    EXPECT_EQ(run.passes, 1 + 5);
    EXPECT_TRUE(run.machine.tones().empty());
    const GameState& s = run.game.state;
    EXPECT_EQ(s.slot_credits, 100);
    EXPECT_EQ(s.plays, 0);
    EXPECT_EQ(s.marker, 100);
    EXPECT_EQ(s.automode, 0);
    EXPECT_EQ(pauses, e.pauses);
  }
}

TEST(PlayLoop, AutomodeIndicator) {
  Scenario a(EditionId::A);
  a.Run({"A"});
  EXPECT_EQ(a.game.state.automode, 1);
  EXPECT_TRUE(a.ShowsText(24, 35, " AUTOMODE ", 4));

  Scenario b(EditionId::B);
  b.Run({"a"});
  EXPECT_TRUE(b.ShowsText(5, 66, "AUTOMODE", 1));
  // The lit frame just outside (575,55)-(665,70), dark inside around the text.
  for (const Rect& side : {Rect{574, 54, 666, 54}, Rect{574, 71, 666, 71}, Rect{574, 54, 574, 71},
                           Rect{666, 54, 666, 71}}) {
    EXPECT_TRUE(scenario::AllPixels(b.machine.screen(), side, 1));
  }
  EXPECT_TRUE(scenario::AllPixels(b.machine.screen(), {575, 55, 584, 70}, 0));
  Scenario b_off(EditionId::B);
  b_off.Run({"a", "s"});
  EXPECT_TRUE(scenario::AllPixels(b_off.machine.screen(), {574, 54, 666, 71}, 0));
}

TEST(PlayLoop, QuitEndsTheProgramFromCoinEntry) {
  for (const char* key : {"Q", "q"}) {
    for (EditionId id : {EditionId::A, EditionId::B}) {
      Scenario run(id);
      run.machine.Type(kEnter);
      EXPECT_TRUE(run.Run({key}));
      EXPECT_TRUE(run.machine.shut_down());
      EXPECT_EQ(run.game.state.plays, 1);
    }
  }
  // Edition A clears the viewport in force (the coin message plate) before it ends.
  Scenario a(EditionId::A);
  a.Run({"Q"});
  EXPECT_EQ(a.machine.screen().Pixel(300, 285), 0);
}

}  // namespace
}  // namespace slots
