// The spine on the scripted machine: start-up, the opening, coin entry, AUTOMODE and the
// quit keys, for editions A and B.

#include "casino/play_loop.h"

#include <gtest/gtest.h>

#include "platform/scripted/scripted_machine.h"
#include "tests/menu_scenario.h"
#include "tests/scenario.h"

namespace slots {
namespace {

// Every spin of these scenarios stops at 1, 1, 1, which pays nothing on any line, so that
// the account moves by the coins alone.
using testing::kEnter;

struct Scenario : testing::Scenario {
  explicit Scenario(EditionId id) : testing::Scenario(id) {
    for (int spin = 0; spin < 20; ++spin) machine.ForceStops({1, 1, 1});
  }
  ::testing::AssertionResult ShowsText(int row, int col, const std::string& text,
                                       int colour) const {
    return scenario::ShowsText(machine.screen(), row, col, text, colour);
  }
};

TEST(PlayLoop, OpeningLoadsTheAccountAfterItsPause) {
  Scenario a(EditionId::A);
  EXPECT_FALSE(a.Start({}));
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
  EXPECT_FALSE(b.Start({}));
  EXPECT_EQ(b.game.state.slot_credits, 100);
  EXPECT_LT(b.machine.now(), 1.0);  // edition B opens without a pause
  EXPECT_TRUE(b.ShowsText(21, 35, "INSERT COINS", 1));
}

TEST(PlayLoop, TablesComeFromTheEditionsConstantList) {
  Scenario a(EditionId::A);
  a.Start({});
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
  b.Start({});
  EXPECT_EQ(b.game.tables.service_title, " CASINO SERVICE");
  EXPECT_EQ(b.game.tables.menu_labels[9], "<M>arker Pay  ");
  EXPECT_EQ(b.game.tables.reel_left[1], 270);
  EXPECT_EQ(b.game.tables.symbol_colours[3], 1);
  EXPECT_EQ(b.game.tables.play_messages[3], "THREE PLAYED");
}

TEST(PlayLoop, CoinEntryCharges) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;         // pressed while the game waits
    std::vector<std::string> during_spin;  // pressed during the spin, read by the next poll
    float plays;
    float coins_waiting;  // coins in when the script ran out
  };
  const Case cases[] = {
      {"one Enter waits for more", {kEnter}, {}, 1, 1},
      {"space with no coin inserts one and spins", {" "}, {}, 1, 0},
      {"space after two coins spins them", {kEnter, kEnter, " "}, {}, 2, 0},
      {"the third coin spins by itself", {kEnter, kEnter, kEnter}, {kEnter}, 3, 0},
      {"other keys only redraw the message",
       {"x", "7", ScriptedMachine::Key::Left, kEnter},
       {},
       1,
       1},
  };
  for (const Case& c : cases) {
    for (EditionId id : {EditionId::A, EditionId::B}) {
      Scenario run(id);
      run.machine.TypeKeys(c.keys);
      run.machine.TypeBeforePoll(2, c.during_spin);
      EXPECT_FALSE(run.Start({})) << c.name;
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
  EXPECT_FALSE(a.Start({}));
  const GameState& s = a.game.state;
  EXPECT_EQ(s.automode, 0);
  EXPECT_EQ(s.plays, 2 + 3 * 2);
  EXPECT_EQ(s.slot_credits, 100 - 8);
  EXPECT_TRUE(a.ShowsText(24, 35, std::string(10, static_cast<char>(219)), 6));

  // Edition B pauses a second after charging each automatic play.
  Scenario b(EditionId::B);
  for (const char* key : {"a", kEnter, " "}) b.machine.Type(key);
  b.machine.TypeBeforePoll(2, {"x", "x", "s"});
  EXPECT_FALSE(b.Start({}));
  EXPECT_EQ(b.game.state.plays, 1 + 2);
  EXPECT_GE(b.machine.now(), 2 * (18.0 / kTicksPerSecond));
}

TEST(PlayLoop, AutomaticPlayWithNoCoinsPassesUntilS) {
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
    EXPECT_FALSE(run.Start({}));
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

TEST(PlayLoop, AutomodeIndicator) {
  Scenario a(EditionId::A);
  a.Start({"A"});
  EXPECT_EQ(a.game.state.automode, 1);
  EXPECT_TRUE(a.ShowsText(24, 35, " AUTOMODE ", 4));

  Scenario b(EditionId::B);
  b.Start({"a"});
  EXPECT_TRUE(b.ShowsText(5, 66, "AUTOMODE", 1));
  EXPECT_EQ(b.machine.screen().Pixel(574, 54), 1);  // the lit frame of its box
  Scenario b_off(EditionId::B);
  b_off.Start({"a", "s"});
  EXPECT_EQ(b_off.machine.screen().Pixel(574, 54), 0);
  EXPECT_EQ(b_off.machine.screen().Pixel(600, 60), 0);
}

TEST(PlayLoop, QuitEndsTheProgramFromCoinEntry) {
  for (const char* key : {"Q", "q"}) {
    for (EditionId id : {EditionId::A, EditionId::B}) {
      Scenario run(id);
      run.machine.Type(kEnter);
      EXPECT_TRUE(run.Start({key}));
      EXPECT_TRUE(run.machine.shut_down());
      EXPECT_EQ(run.game.state.plays, 1);
    }
  }
  // Edition A clears the viewport in force (the coin message plate) before it ends.
  Scenario a(EditionId::A);
  a.Start({"Q"});
  EXPECT_EQ(a.machine.screen().Pixel(300, 285), 0);
}

}  // namespace
}  // namespace slots
