// The account: credit running out in coin entry and in automatic play, and the cashier's
// Settle, Pay Marker, Incr. Credit and New Account, with their messages, on both editions.

#include "casino/ledger.h"

#include <gtest/gtest.h>

#include "casino/play_loop.h"
#include "tests/scenario.h"

namespace slots {

void PrintTo(EditionId id, std::ostream* os) { *os << (id == EditionId::A ? "A" : "B"); }

namespace {

using scenario::kBlock;
using scenario::kEnter;
using scenario::Scenario;

struct Shot {
  int ticks;
  GameState state;
  std::vector<std::string> rows;  // rows 20..23 of the service panel, columns 5..49
  int ink;                        // of row 20, column 6
};

class Ledger : public ::testing::TestWithParam<EditionId> {
 protected:
  Ledger() : run(GetParam()) {
    run.SetUp();
    run.machine.on_pause = [this](int ticks) {
      Shot shot{ticks, run.game.state, {}, run.Ink(20, 6)};
      for (int row = 20; row <= 23; ++row) shot.rows.push_back(run.Text(row, 5, 45));
      shots.push_back(std::move(shot));
      screens.push_back(run.machine.screen());
    };
    // A run that passes the loop top 50 times stops there instead of running on.
    run.machine.on_poll = [this] {
      if (++passes > 50) {
        ADD_FAILURE() << "still looping after 50 passes: automode " << run.game.state.automode
                      << ", plays " << run.game.state.plays;
        throw ScriptExhausted{};
      }
    };
  }
  bool A() const { return GetParam() == EditionId::A; }
  void SetAccount(float credits, float marker) {
    run.game.state.slot_credits = credits;
    run.game.state.marker = marker;
  }
  // The shot of the pause of `ticks` ticks; fails the test when there is none.
  const Shot& ShotOf(int ticks) {
    for (const Shot& s : shots) {
      if (s.ticks == ticks) return s;
    }
    ADD_FAILURE() << "no pause of " << ticks << " ticks";
    static const Shot none{};
    return none;
  }
  Scenario run;
  std::vector<Shot> shots;
  std::vector<Screen> screens;  // the whole screen at each of the shots
  int passes = 0;
};

std::string Pad(const std::string& text, std::size_t width = 37) {
  return text + std::string(width - text.size(), ' ');
}

const std::vector<std::string> kCreditMessage = {
    " YOU HAVE AN EXCELLENT CREDIT ", " HISTORY - YOUR SLOT WILL BE  ",
    " LOADED WITH $100 - AND YOUR  ", " MARKER INCREASED.  GOOD LUCK "};

void ExpectCreditMessage(const Shot& shot) {
  ASSERT_EQ(shot.rows.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shot.rows[i].substr(0, 30), kCreditMessage[i]);
}

TEST_P(Ledger, ACoinThatLeavesNoCreditLoadsAHundredMore) {
  SetAccount(1, 100);
  EXPECT_FALSE(run.RunFrom(GameStep::LoopTop, {kEnter}));
  const Shot& message = ShotOf(64);  // 3.5 s
  ExpectCreditMessage(message);
  EXPECT_EQ(message.state.slot_credits, 0);
  EXPECT_EQ(message.state.auto_credit_call, 1);
  if (A()) {
    EXPECT_EQ(message.ink, 6);
  }
  const GameState& s = run.game.state;
  EXPECT_EQ(s.slot_credits, 100);
  EXPECT_EQ(s.marker, 200);
  EXPECT_EQ(s.plays, 1);
  EXPECT_EQ(s.auto_credit_call, 0);
  EXPECT_EQ(s.coins_played, 1);  // the coin entry goes on
  // The panel is cleared, and with it the coin message plate; the message is printed again.
  EXPECT_EQ(run.machine.screen().Pixel(30, 330), A() ? 6 : 0);
  if (A()) {
    EXPECT_EQ(run.Text(21, 32, 16), "   ONE PLAYED   ");
    EXPECT_EQ(run.Text(11, 13, 7), "   $100");
    EXPECT_EQ(run.Text(17, 13, 7), "   $200");
  } else {
    EXPECT_EQ(run.Text(21, 35, 12), " ONE PLAYED ");
    EXPECT_EQ(run.Text(17, 13, 6), "  $200");
  }
}

TEST_P(Ledger, AutomaticPlayThatRunsOutOfCreditLoadsAHundredMore) {
  SetAccount(2, 100);
  run.game.state.automode = 1;
  run.game.state.last_coins = 3;
  run.machine.ForceStops({1, 1, 1});  // pays nothing
  run.machine.TypeAt(1.0, "S");       // read between spins: automatic play stops
  EXPECT_FALSE(run.RunFrom(GameStep::LoopTop));
  const Shot& message = ShotOf(64);
  ExpectCreditMessage(message);
  EXPECT_EQ(message.state.slot_credits, -1);
  EXPECT_EQ(message.state.plays, 3);
  if (!A()) {
    EXPECT_EQ(shots.front().ticks, 18);  // edition B's second after the charge
  }
  const GameState& s = run.game.state;
  EXPECT_EQ(s.slot_credits, 99);
  EXPECT_EQ(s.marker, 200);
  EXPECT_EQ(s.plays, 3);
  EXPECT_EQ(s.automode, 0);
  EXPECT_EQ(run.machine.tones().size(), 18u);  // one spin
}

TEST_P(Ledger, SettleShowsTheBalance) {
  const std::string credits_are = " YOUR SLOT CREDITS ARE       ";
  const std::string marker_is = " YOUR MARKER AMOUNTS TO      ";
  const struct {
    float credits, marker;
    std::vector<std::string> a_rows;  // rows 20..23 from column 5
    std::vector<std::string> b_rows;  // rows 22 and 23 from column 5
  } cases[] = {
      {100,
       100,
       {credits_are + "    $100", marker_is + "    $100", " YOUR WINNINGS HAVE PAID YOUR MARKER",
        " IF YOU WANT WE CAN START A NEW ONE."},
       {" YOUR WINNINGS HAVE PAID YOUR MARKER ", " IF YOU WANT WE CAN START A NEW ONE. "}},
      {40,
       200,
       {credits_are + "     $40", marker_is + "    $200",
        " YOUR BALANCE IS             " + std::string("    $160"),
        "      WE WILL ACCEPT YOUR CHECK. "},
       {" YOUR BALANCE IS                     " + std::string("    $160"),
        "      WE WILL ACCEPT YOUR CHECK.     "}},
      {350,
       100,
       {credits_are + "    $350", marker_is + "    $100",
        "              YOU'VE WON      " + std::string("   $250"),
        "   WE HOPE YOU RETURN TO PLAY AGAIN"},
       {"              YOU'VE WON              " + std::string("   $250"),
        "   WE HOPE YOU RETURN TO PLAY AGAIN  "}},
  };
  for (const auto& c : cases) {
    shots.clear();
    screens.clear();
    SetAccount(c.credits, c.marker);
    EXPECT_EQ(SettleAccount(run.game), GameStep::ServiceMenu);
    ASSERT_EQ(shots.size(), 1u);
    const Shot& shot = shots[0];
    EXPECT_EQ(shot.ticks, 91);  // 5 s
    if (A()) {
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shot.rows[i].substr(0, 37), Pad(c.a_rows[i])) << c.credits;
      }
      EXPECT_EQ(shot.ink, 6);
    } else {
      EXPECT_EQ(shot.rows[0], Pad(c.a_rows[0], 45));
      EXPECT_EQ(shot.rows[1], Pad(c.a_rows[1], 45));
      // The texts are 37 wide; the amounts follow them.
      EXPECT_EQ(shot.rows[2], Pad(c.b_rows[0], 45)) << c.credits;
      EXPECT_EQ(shot.rows[3], Pad(c.b_rows[1], 45)) << c.credits;
    }
    // Settling changes nothing and leaves a cleared panel.
    EXPECT_EQ(run.game.state.slot_credits, c.credits);
    EXPECT_EQ(run.game.state.marker, c.marker);
    EXPECT_EQ(run.machine.screen().Pixel(100, 22 * 14 - 7), A() ? 6 : 0);
  }
}

TEST_P(Ledger, PayMarkerPaysWhatTheCreditsCover) {
  SetAccount(350, 100);
  EXPECT_EQ(PayMarker(run.game), GameStep::LoopTop);
  EXPECT_EQ(run.game.state.slot_credits, 250);
  EXPECT_EQ(run.game.state.marker, 0);
  EXPECT_EQ(run.Text(17, 13, A() ? 7 : 6), A() ? "     $0" : "    $0");

  SetAccount(40, 200);
  EXPECT_EQ(PayMarker(run.game), GameStep::LoopTop);
  EXPECT_EQ(run.game.state.slot_credits, 0);
  EXPECT_EQ(run.game.state.marker, 160);
  EXPECT_EQ(run.Text(11, 13, A() ? 7 : 6), A() ? "     $0" : "    $0");
  EXPECT_TRUE(shots.empty());  // no message, no pause

  // The next coin takes the credits to -1, and the cashier loads a hundred more.
  run.game.state.plays = 0;
  ChargeCoin(run.game, kCasinoPlay);
  EXPECT_EQ(run.game.state.slot_credits, 99);
  EXPECT_EQ(run.game.state.marker, 260);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].state.slot_credits, -1);
  EXPECT_EQ(run.Text(11, 13, A() ? 7 : 6), A() ? "    $99" : "   $99");
}

TEST_P(Ledger, IncreaseCreditFromTheCashierGoesBackToTheServiceMenu) {
  SetAccount(40, 200);
  EXPECT_EQ(IncreaseCredit(run.game), GameStep::ServiceMenu);
  EXPECT_EQ(run.game.state.slot_credits, 140);
  EXPECT_EQ(run.game.state.marker, 300);
  ASSERT_EQ(shots.size(), 1u);
  ExpectCreditMessage(shots[0]);
}

// Edition A prints the credit message in a black box framed green on the brown panel;
// edition B prints it on the cleared, dark panel.
TEST_P(Ledger, IncreaseCreditShowsItsMessageInItsBox) {
  using scenario::AllPixels;
  SetAccount(40, 200);
  IncreaseCredit(run.game);
  ASSERT_EQ(shots.size(), 1u);
  const Screen& shown = screens[0];
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(scenario::ShowsText(shown, 20 + i, 5, kCreditMessage[i], A() ? 6 : 1));
  }
  if (A()) {
    // The message takes x 32..271, y 266..321; the box (26,260)-(276,324) is around it.
    const Rect frame[] = {
        {25, 259, 277, 259}, {25, 325, 277, 325}, {25, 259, 25, 325}, {277, 259, 277, 325}};
    const Rect margin[] = {
        {26, 260, 276, 265}, {26, 322, 276, 324}, {26, 266, 31, 321}, {272, 266, 276, 321}};
    for (const Rect& r : frame) EXPECT_TRUE(AllPixels(shown, r, 2));
    for (const Rect& r : margin) EXPECT_TRUE(AllPixels(shown, r, 0));
    EXPECT_TRUE(AllPixels(shown, {278, 259, 445, 335}, 6));  // the panel around it
  } else {
    // The message takes x 36..305, y 266..321; the rest of the panel is dark, unframed.
    const Rect around[] = {
        {25, 249, 501, 265}, {25, 322, 501, 339}, {25, 266, 35, 321}, {306, 266, 501, 321}};
    for (const Rect& r : around) EXPECT_TRUE(AllPixels(shown, r, 0));
  }
}

// Settle and New Account print on edition A in a black box inside a brown one, over the
// panel's left part; on edition B on the cleared, dark panel.
TEST_P(Ledger, SettleAndNewAccountPrintInTheAccountBox) {
  using scenario::AllPixels;
  for (const bool settle : {true, false}) {
    SCOPED_TRACE(settle ? "Settle" : "New Account");
    shots.clear();
    screens.clear();
    SetAccount(100, 100);
    settle ? SettleAccount(run.game) : NewAccount(run.game);
    ASSERT_EQ(screens.size(), 1u);
    const Screen& shown = screens[0];
    if (A()) {
      // The brown box (26,250)-(356,334) with its brown frame, and inside it the black box
      // (30,260)-(332,324) framed brown; the texts take x 32..327, y 266..321.
      const Rect brown[] = {
          {25, 249, 357, 259}, {25, 325, 357, 335}, {25, 249, 29, 335}, {333, 249, 357, 335}};
      const Rect black[] = {
          {30, 260, 332, 265}, {30, 322, 332, 324}, {30, 266, 31, 321}, {328, 266, 332, 321}};
      for (const Rect& r : brown) EXPECT_TRUE(AllPixels(shown, r, 6));
      for (const Rect& r : black) EXPECT_TRUE(AllPixels(shown, r, 0));
    } else {
      // The texts take x 36..368, y 266..321; all around them the panel is dark.
      const Rect around[] = {
          {25, 249, 501, 265}, {25, 322, 501, 339}, {25, 266, 35, 321}, {369, 266, 501, 321}};
      for (const Rect& r : around) EXPECT_TRUE(AllPixels(shown, r, 0));
    }
  }
}

TEST_P(Ledger, NewAccountReopensTheAccountOnly) {
  GameState& s = run.game.state;
  SetAccount(7, 900);
  s.plays = 1234;
  s.payoffs = 1100;
  s.automode = 1;
  s.last_coins = 2;
  EXPECT_EQ(NewAccount(run.game), GameStep::LoopTop);
  EXPECT_EQ(s.slot_credits, 100);
  EXPECT_EQ(s.marker, 100);
  EXPECT_EQ(s.plays, 0);
  EXPECT_EQ(s.payoffs, 0);
  EXPECT_EQ(s.automode, 1);
  EXPECT_EQ(s.last_coins, 2);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].ticks, 64);
  EXPECT_EQ(shots[0].rows[1].substr(0, 36), " SETTLE YOUR OLD ACCOUNT WITH THE   ");
  EXPECT_EQ(shots[0].rows[2].substr(0, 37), " CASHIER.  A NEW ACCOUNT HAS BEEN    ");
  EXPECT_EQ(shots[0].rows[3].substr(0, 37), "             SET UP                  ");
  EXPECT_EQ(shots[0].state.slot_credits, 100);  // shown before the pause
  // The money panel on the screen shows the new account through the pause.
  const std::vector<std::string> panel =
      A() ? std::vector<std::string>{"   $100", "      0", "      0", "   $100"}
          : std::vector<std::string>{"  $100", "     0", "     0", "  $100"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(scenario::ShowsText(screens[0], 11 + 2 * i, 13, panel[i], A() ? 4 : 1));
  }
}

TEST_P(Ledger, ClearingThePanelRedrawsTheAutomodeIndicator) {
  run.game.state.automode = 1;
  ClearServicePanel(run.game);
  if (A()) {
    EXPECT_EQ(run.Text(24, 35, 10), " AUTOMODE ");
    EXPECT_EQ(run.Ink(24, 36), 4);
  } else {
    EXPECT_EQ(run.Text(24, 35, 10), Pad("", 10));  // edition B shows it outside the panel
  }
  run.game.state.automode = 0;
  ClearServicePanel(run.game);
  if (A()) {
    EXPECT_EQ(run.Text(24, 35, 10), std::string(10, kBlock));
    EXPECT_EQ(run.Ink(24, 36), 6);
  }
  EXPECT_EQ(run.machine.screen().Pixel(25, 249), A() ? 6 : 0);
  EXPECT_EQ(run.machine.screen().Pixel(445, 335), A() ? 6 : 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, Ledger, ::testing::Values(EditionId::A, EditionId::B),
                         [](const auto& info) { return info.param == EditionId::A ? "A" : "B"; });

}  // namespace
}  // namespace slots
