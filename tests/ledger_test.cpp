// The account: credit running out in coin entry and in automatic play, and the cashier's
// Settle, Pay Marker, Incr. Credit and New Account, with their messages, on both editions.

#include "casino/ledger.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "casino/play_loop.h"
#include "tests/scenario.h"

namespace slots {

void PrintTo(EditionId id, std::ostream* os) { *os << (id == EditionId::A ? "A" : "B"); }

namespace {

using scenario::kBlock;
using scenario::kEnter;
using scenario::Scenario;

// A text as read from the screen at (row, col), as wide as the text.
struct Printed {
  int row;
  int col;
  std::string text;
};
// A rectangle all of one colour.
struct Filled {
  Rect rect;
  int colour;
};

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
  // This edition's row of a table of what editions A and B show.
  template <typename Expected>
  static const Expected& ForEdition(const Expected (&table)[2]) {
    return table[static_cast<int>(GetParam())];
  }
  void ExpectPrinted(const std::vector<Printed>& texts) const {
    for (const Printed& t : texts) {
      EXPECT_EQ(run.Text(t.row, t.col, static_cast<int>(t.text.size())), t.text)
          << "at row " << t.row << ", column " << t.col;
    }
  }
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

void ExpectFilled(const Screen& screen, const std::vector<Filled>& areas) {
  for (const Filled& a : areas) {
    EXPECT_TRUE(scenario::AllPixels(screen, a.rect, a.colour))
        << "in (" << a.rect.x1 << "," << a.rect.y1 << ")-(" << a.rect.x2 << "," << a.rect.y2 << ")";
  }
}

void ExpectCreditMessage(const Shot& shot) {
  ASSERT_EQ(shot.rows.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shot.rows[i].substr(0, 30), kCreditMessage[i]);
}

TEST_P(Ledger, ACoinThatLeavesNoCreditLoadsAHundredMore) {
  const struct {
    std::optional<int> message_ink;  // of the message's first row
    int plate_pixel;                 // at (30, 330), after the panel is cleared
    std::vector<Printed> texts;      // after the message
  } expected[] = {
      {6, 6, {{21, 32, "   ONE PLAYED   "}, {11, 13, "   $100"}, {17, 13, "   $200"}}},
      {std::nullopt, 0, {{21, 35, " ONE PLAYED "}, {17, 13, "  $200"}}},
  };
  const auto& e = ForEdition(expected);
  SetAccount(1, 100);
  EXPECT_FALSE(run.RunFrom(GameStep::LoopTop, {kEnter}));
  const Shot& message = ShotOf(64);  // 3.5 s
  ExpectCreditMessage(message);
  EXPECT_EQ(message.state.slot_credits, 0);
  EXPECT_EQ(message.state.auto_credit_call, 1);
  if (e.message_ink) {
    EXPECT_EQ(message.ink, *e.message_ink);
  }
  const GameState& s = run.game.state;
  EXPECT_EQ(s.slot_credits, 100);
  EXPECT_EQ(s.marker, 200);
  EXPECT_EQ(s.plays, 1);
  EXPECT_EQ(s.auto_credit_call, 0);
  EXPECT_EQ(s.coins_played, 1);  // the coin entry goes on
  // The panel is cleared, and with it the coin message plate; the message is printed again.
  EXPECT_EQ(run.machine.screen().Pixel(30, 330), e.plate_pixel);
  ExpectPrinted(e.texts);
}

TEST_P(Ledger, AutomaticPlayThatRunsOutOfCreditLoadsAHundredMore) {
  const std::optional<int> first_pause[] = {
      std::nullopt,
      18,  // edition B's second after the charge
  };
  const auto& e_first_pause = ForEdition(first_pause);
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
  if (e_first_pause) {
    EXPECT_EQ(shots.front().ticks, *e_first_pause);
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
    std::size_t width;       // of the rows compared, padded with blanks
    std::optional<int> ink;  // of row 20, column 6
    int panel_pixel;         // at (100, 22 * 14 - 7), after settling
  } expected[] = {
      {37, 6, 6},
      // The texts are 37 wide; the amounts follow them.
      {45, std::nullopt, 0},
  };
  const auto& e = ForEdition(expected);
  const struct {
    float credits, marker;
    std::vector<std::string> rows[2];  // rows 20..23 from column 5, on editions A and B
  } cases[] = {
      {100,
       100,
       {{credits_are + "    $100", marker_is + "    $100", " YOUR WINNINGS HAVE PAID YOUR MARKER",
         " IF YOU WANT WE CAN START A NEW ONE."},
        {credits_are + "    $100", marker_is + "    $100", " YOUR WINNINGS HAVE PAID YOUR MARKER ",
         " IF YOU WANT WE CAN START A NEW ONE. "}}},
      {40,
       200,
       {{credits_are + "     $40", marker_is + "    $200",
         " YOUR BALANCE IS             " + std::string("    $160"),
         "      WE WILL ACCEPT YOUR CHECK. "},
        {credits_are + "     $40", marker_is + "    $200",
         " YOUR BALANCE IS                     " + std::string("    $160"),
         "      WE WILL ACCEPT YOUR CHECK.     "}}},
      {350,
       100,
       {{credits_are + "    $350", marker_is + "    $100",
         "              YOU'VE WON      " + std::string("   $250"),
         "   WE HOPE YOU RETURN TO PLAY AGAIN"},
        {credits_are + "    $350", marker_is + "    $100",
         "              YOU'VE WON              " + std::string("   $250"),
         "   WE HOPE YOU RETURN TO PLAY AGAIN  "}}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string>& rows = ForEdition(c.rows);
    shots.clear();
    screens.clear();
    SetAccount(c.credits, c.marker);
    EXPECT_EQ(SettleAccount(run.game), GameStep::ServiceMenu);
    ASSERT_EQ(shots.size(), 1u);
    const Shot& shot = shots[0];
    EXPECT_EQ(shot.ticks, 91);  // 5 s
    ASSERT_EQ(shot.rows.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(shot.rows[i].substr(0, e.width), Pad(rows[i], e.width))
          << c.credits << ", row " << 20 + i;
    }
    if (e.ink) {
      EXPECT_EQ(shot.ink, *e.ink) << c.credits;
    }
    // Settling changes nothing and leaves a cleared panel.
    EXPECT_EQ(run.game.state.slot_credits, c.credits);
    EXPECT_EQ(run.game.state.marker, c.marker);
    EXPECT_EQ(run.machine.screen().Pixel(100, 22 * 14 - 7), e.panel_pixel) << c.credits;
  }
}

TEST_P(Ledger, PayMarkerPaysWhatTheCreditsCover) {
  const struct {
    std::string no_dollars;  // the money panel's field for $0
    std::string dollars_99;  // and for $99
  } expected[] = {
      {"     $0", "    $99"},
      {"    $0", "   $99"},
  };
  const auto& e = ForEdition(expected);
  SetAccount(350, 100);
  EXPECT_EQ(PayMarker(run.game), GameStep::LoopTop);
  EXPECT_EQ(run.game.state.slot_credits, 250);
  EXPECT_EQ(run.game.state.marker, 0);
  ExpectPrinted({{17, 13, e.no_dollars}});

  SetAccount(40, 200);
  EXPECT_EQ(PayMarker(run.game), GameStep::LoopTop);
  EXPECT_EQ(run.game.state.slot_credits, 0);
  EXPECT_EQ(run.game.state.marker, 160);
  ExpectPrinted({{11, 13, e.no_dollars}});
  EXPECT_TRUE(shots.empty());  // no message, no pause

  // The next coin takes the credits to -1, and the cashier loads a hundred more.
  run.game.state.plays = 0;
  ChargeCoin(run.game);
  EXPECT_EQ(run.game.state.slot_credits, 99);
  EXPECT_EQ(run.game.state.marker, 260);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].state.slot_credits, -1);
  ExpectPrinted({{11, 13, e.dollars_99}});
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
  const struct {
    int ink;  // of the message
    std::vector<Filled> areas;
  } expected[] = {
      // The message takes x 32..271, y 266..321; the box (26,260)-(276,324) is around it:
      // its green frame, its black margin, and the brown panel around it.
      {6,
       {{{25, 259, 277, 259}, 2},
        {{25, 325, 277, 325}, 2},
        {{25, 259, 25, 325}, 2},
        {{277, 259, 277, 325}, 2},
        {{26, 260, 276, 265}, 0},
        {{26, 322, 276, 324}, 0},
        {{26, 266, 31, 321}, 0},
        {{272, 266, 276, 321}, 0},
        {{278, 259, 445, 335}, 6}}},
      // The message takes x 36..305, y 266..321; the rest of the panel is dark, unframed.
      {1,
       {{{25, 249, 501, 265}, 0},
        {{25, 322, 501, 339}, 0},
        {{25, 266, 35, 321}, 0},
        {{306, 266, 501, 321}, 0}}},
  };
  const auto& e = ForEdition(expected);
  SetAccount(40, 200);
  IncreaseCredit(run.game);
  ASSERT_EQ(shots.size(), 1u);
  const Screen& shown = screens[0];
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(scenario::ShowsText(shown, 20 + i, 5, kCreditMessage[i], e.ink));
  }
  ExpectFilled(shown, e.areas);
}

// Settle and New Account print on edition A in a black box inside a brown one, over the
// panel's left part; on edition B on the cleared, dark panel.
TEST_P(Ledger, SettleAndNewAccountPrintInTheAccountBox) {
  const std::vector<Filled> around[] = {
      // The brown box (26,250)-(356,334) with its brown frame, and inside it the black box
      // (30,260)-(332,324) framed brown; the texts take x 32..327, y 266..321.
      {{{25, 249, 357, 259}, 6},
       {{25, 325, 357, 335}, 6},
       {{25, 249, 29, 335}, 6},
       {{333, 249, 357, 335}, 6},
       {{30, 260, 332, 265}, 0},
       {{30, 322, 332, 324}, 0},
       {{30, 266, 31, 321}, 0},
       {{328, 266, 332, 321}, 0}},
      // The texts take x 36..368, y 266..321; all around them the panel is dark.
      {{{25, 249, 501, 265}, 0},
       {{25, 322, 501, 339}, 0},
       {{25, 266, 35, 321}, 0},
       {{369, 266, 501, 321}, 0}},
  };
  const auto& e_around = ForEdition(around);
  for (const bool settle : {true, false}) {
    SCOPED_TRACE(settle ? "Settle" : "New Account");
    shots.clear();
    screens.clear();
    SetAccount(100, 100);
    settle ? SettleAccount(run.game) : NewAccount(run.game);
    ASSERT_EQ(screens.size(), 1u);
    ExpectFilled(screens[0], e_around);
  }
}

TEST_P(Ledger, NewAccountReopensTheAccountOnly) {
  // The money panel on the screen shows the new account through the pause.
  const struct {
    std::vector<std::string> panel;  // rows 11, 13, 15, 17 from column 13
    int ink;
  } expected[] = {
      {{"   $100", "      0", "      0", "   $100"}, 4},
      {{"  $100", "     0", "     0", "  $100"}, 1},
  };
  const auto& e = ForEdition(expected);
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
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(scenario::ShowsText(screens[0], 11 + 2 * i, 13, e.panel[i], e.ink));
  }
}

TEST_P(Ledger, ClearingThePanelRedrawsTheAutomodeIndicator) {
  // Row 24 from column 35 and the ink at column 36, with automatic play on and off; none
  // where the edition leaves that place alone.
  struct Indicator {
    std::string text;
    std::optional<int> ink;
  };
  const struct {
    Indicator on;
    std::optional<Indicator> off;
    int panel_pixel;  // at the panel's corners
  } expected[] = {
      {{" AUTOMODE ", 4}, Indicator{std::string(10, kBlock), 6}, 6},
      {{Pad("", 10), std::nullopt}, std::nullopt, 0},  // edition B shows it outside the panel
  };
  const auto& e = ForEdition(expected);
  run.game.state.automode = 1;
  ClearServicePanel(run.game);
  EXPECT_EQ(run.Text(24, 35, 10), e.on.text) << "automode on";
  if (e.on.ink) {
    EXPECT_EQ(run.Ink(24, 36), *e.on.ink) << "automode on";
  }
  run.game.state.automode = 0;
  ClearServicePanel(run.game);
  if (e.off) {
    EXPECT_EQ(run.Text(24, 35, 10), e.off->text) << "automode off";
    if (e.off->ink) {
      EXPECT_EQ(run.Ink(24, 36), *e.off->ink) << "automode off";
    }
  }
  EXPECT_EQ(run.machine.screen().Pixel(25, 249), e.panel_pixel);
  EXPECT_EQ(run.machine.screen().Pixel(445, 335), e.panel_pixel);
}

INSTANTIATE_TEST_SUITE_P(Editions, Ledger, ::testing::Values(EditionId::A, EditionId::B),
                         [](const auto& info) { return info.param == EditionId::A ? "A" : "B"; });

}  // namespace
}  // namespace slots
