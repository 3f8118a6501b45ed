// The win presentation: winner message, win tone, count-up, the big winners' path with the
// melody, and the closing, on both editions.

#include "play/win.h"

#include <gtest/gtest.h>

#include "casino/reels.h"
#include "tests/scenario.h"

namespace slots {
namespace {

using scenario::kBlock;
using scenario::kEnter;
using scenario::Scenario;

// What the game showed at one pause, read from the screen.
struct Shot {
  double at;
  int ticks;
  std::size_t tones;  // tones queued so far
  float credits;
  std::string winner;  // row 9 from column 5, 16 characters
  std::string figure;  // the win figure
  std::string credits_shown;
  std::string payoffs_shown;
  std::string big;  // row 19 from column 6, 29 characters
  int winner_ink;
  int big_ink;
};

struct WinRun {
  explicit WinRun(EditionId id) : run(id) {
    const bool a = id == EditionId::A;
    const int figure_col = a ? 17 : 15;
    const int money_width = a ? 7 : 6;
    run.machine.on_pause = [this, figure_col, money_width](int ticks) {
      shots.push_back({run.machine.now(), ticks, run.machine.tones().size(),
                       run.game.state.slot_credits, run.Text(9, 5, 16), run.Text(9, figure_col, 3),
                       run.Text(11, 13, money_width), run.Text(15, 13, money_width),
                       run.Text(19, 6, 29), run.Ink(9, 6), run.Ink(19, 7)});
    };
  }
  // One coin on the centre line, stopped at `stops`.
  void PlayOneCoin(const std::vector<int>& stops) {
    run.machine.ForceStops(stops);
    EXPECT_FALSE(run.Run({kEnter, " "}));
  }
  // The shots from the win tone's pause on (after the opening and the three reel stops).
  std::vector<Shot> WinShots() const {
    std::vector<Shot> out;
    bool win = false;
    for (const Shot& s : shots) {
      win = win || s.winner.starts_with(" WINNER ");
      if (win) out.push_back(s);
    }
    return out;
  }
  std::vector<LoggedTone> TonesAfterReels() const {
    const auto& t = run.machine.tones();
    return {t.begin() + 18, t.end()};
  }
  Scenario run;
  std::vector<Shot> shots;
};

std::string Spaces(int n) { return std::string(n, ' '); }

// A dollar figure right-aligned in seven places.
std::string FormatCredits(int n) {
  std::string figure = std::to_string(n);
  figure.insert(figure.begin(), '$');
  figure.insert(figure.begin(), 7 - figure.size(), ' ');
  return figure;
}

TEST(PresentWin, AWinOfFiveIsCountedUpCoinByCoin) {
  WinRun a(EditionId::A);
  a.PlayOneCoin({6, 3, 1});  // cherries, cherries on the centre line
  const auto shots = a.WinShots();
  ASSERT_EQ(shots.size(), 1u + 5 + 1);
  EXPECT_EQ(shots[0].ticks, 11);  // 0.6 s after the win tone
  EXPECT_EQ(shots[0].winner.substr(0, 8), " WINNER ");
  EXPECT_EQ(shots[0].figure, "  5");
  EXPECT_EQ(shots[0].winner_ink, 4);
  for (int k = 1; k <= 5; ++k) {
    const Shot& s = shots[k];
    EXPECT_EQ(s.ticks, 5);  // 0.3 s a coin
    EXPECT_EQ(s.figure, "  " + std::to_string(5 - k));
    EXPECT_EQ(s.credits_shown, FormatCredits(99 + k));
    EXPECT_EQ(s.payoffs_shown, Spaces(6) + std::to_string(k));
    EXPECT_EQ(s.credits, 99 + k);
  }
  EXPECT_EQ(shots[6].ticks, 9);  // 0.5 s of the closing text
  EXPECT_EQ(shots[6].winner, " WINNER PAID    ");
  EXPECT_EQ(shots[6].winner_ink, 4);
  EXPECT_EQ(a.run.Text(9, 5, 16), Spaces(16));  // the winner line is blank again
  EXPECT_EQ(a.run.game.state.win_coins, 0);
  EXPECT_EQ(a.run.game.state.slot_credits, 104);
  EXPECT_EQ(a.run.game.state.payoffs, 5);

  // The win tone, then five ticks, one at the start of each 0.3 s step.
  const auto tones = a.TonesAfterReels();
  ASSERT_EQ(tones.size(), 6u);
  EXPECT_EQ(tones[0].frequency, 950);
  EXPECT_EQ(tones[0].ticks, 1);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(tones[k].frequency, 800);
    EXPECT_EQ(tones[k].ticks, 1);
    EXPECT_NEAR(tones[k].start, shots[k].at, 0.01);
  }
  EXPECT_NEAR(tones[1].start - tones[0].start, 0.6, 1 / kTicksPerSecond);
}

TEST(PresentWin, EditionBCountsUpOnTheWholePanelAndKeepsTheStartingWin) {
  WinRun b(EditionId::B);
  b.PlayOneCoin({6, 3, 1});
  const auto shots = b.WinShots();
  ASSERT_EQ(shots.size(), 1u + 5 + 2);
  EXPECT_EQ(shots[0].ticks, 18);  // 1 s after the win tone
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(shots[k].figure, "  5");
    EXPECT_EQ(shots[k].credits_shown, "  $" + std::to_string(99 + k));
    EXPECT_EQ(shots[k].payoffs_shown, Spaces(5) + std::to_string(k));
  }
  EXPECT_EQ(shots[6].ticks, 27);  // 1.5 s of the closing text
  EXPECT_EQ(shots[6].winner.substr(0, 14), " WINNER PAID  ");
  EXPECT_EQ(shots[7].ticks, 9);  // the 0.5 s that ends every spin of edition B
  EXPECT_EQ(b.run.Text(9, 5, 14), Spaces(14));
  EXPECT_EQ(b.run.game.state.slot_credits, 104);
}

TEST(PresentWin, AWinOfOneHundredFiftyIsPaidByTheCashierWithTheMelody) {
  WinRun a(EditionId::A);
  a.PlayOneCoin({10, 1, 2});  // bar, bar, bar on the centre line
  const auto shots = a.WinShots();
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(shots[0].ticks, 11);
  EXPECT_EQ(shots[0].figure, "150");

  // For 2 seconds the message shows and the figures stand.
  EXPECT_EQ(shots[1].ticks, 36);
  EXPECT_EQ(shots[1].big, " BIG WINNERS PAID BY CASHIER ");
  EXPECT_EQ(shots[1].big_ink, 3);
  EXPECT_EQ(shots[1].credits_shown, FormatCredits(99));
  EXPECT_EQ(shots[1].credits, 99);
  // The whole melody was queued at once, before the first pause.
  EXPECT_EQ(shots[1].tones, 18u + 1 + 27);

  // Then credits and payoffs jump by the whole win; the win shown is not counted down.
  EXPECT_EQ(shots[2].ticks, 73);
  EXPECT_EQ(shots[2].credits_shown, FormatCredits(249));
  EXPECT_EQ(shots[2].payoffs_shown, "    150");
  EXPECT_EQ(shots[2].figure, "150");
  EXPECT_EQ(shots[2].big, " BIG WINNERS PAID BY CASHIER ");

  EXPECT_EQ(shots[3].winner, " WINNER PAID    ");
  EXPECT_EQ(shots[3].winner_ink, 4);
  EXPECT_EQ(shots[3].big, std::string(29, kBlock));
  EXPECT_EQ(shots[3].big_ink, 6);
  EXPECT_EQ(a.run.game.state.slot_credits, 249);
  EXPECT_EQ(a.run.game.state.payoffs, 150);

  // The win tone, then the 27 notes back to back; the figures jump 2 s into the melody.
  const auto tones = a.TonesAfterReels();
  ASSERT_EQ(tones.size(), 28u);
  EXPECT_EQ(tones[0].frequency, 20 * 150 + 850);
  const Tables& t = a.run.game.tables;
  for (int n = 1; n <= 27; ++n) {
    EXPECT_EQ(tones[n].frequency, t.melody_freqs[n]) << "note " << n;
    EXPECT_EQ(tones[n].ticks, t.melody_ticks[n]) << "note " << n;
    if (n > 1) {
      EXPECT_NEAR(tones[n].start, tones[n - 1].end(), 1e-6) << "note " << n;
    }
  }
  EXPECT_EQ(tones[1].frequency, 1000);
  EXPECT_EQ(tones[27].frequency, 760);
  EXPECT_NEAR(shots[2].at - tones[1].start, 2.0, 1 / kTicksPerSecond);
  // The melody (110 ticks) ends about when the message is blocked out, 6 s after it began.
  EXPECT_NEAR(tones[27].end() - tones[1].start, 110 / kTicksPerSecond, 1e-6);
  EXPECT_NEAR(shots[3].at - tones[1].start, 6.0, 2 / kTicksPerSecond);
}

TEST(PresentWin, EditionBRemovesTheBigWinnersMessageWithABox) {
  WinRun b(EditionId::B);
  b.PlayOneCoin({10, 1, 2});
  const auto shots = b.WinShots();
  ASSERT_EQ(shots.size(), 5u);
  std::vector<int> ticks;
  for (const auto& s : shots) ticks.push_back(s.ticks);
  EXPECT_EQ(ticks, (std::vector<int>{18, 36, 73, 27, 9}));
  EXPECT_EQ(shots[1].big, " BIG WINNERS PAID BY CASHIER ");
  EXPECT_EQ(shots[2].credits_shown, "  $249");
  EXPECT_EQ(shots[3].big, Spaces(29));
  EXPECT_EQ(b.run.machine.screen().Pixel(30, 246), 0);
  EXPECT_EQ(b.run.game.state.payoffs, 150);
}

TEST(PresentWin, WinToneRisesWithTheWinAndBigWinsStartAbove100) {
  const struct {
    int win;
    int tone;
    std::size_t count_ticks;  // 800 Hz ticks of the count-up
    bool melody;
  } cases[] = {{2, 890, 2, false},   {20, 1250, 20, false}, {100, 2850, 100, false},
               {101, 2870, 0, true}, {500, 10850, 0, true}, {502, 10890, 0, true}};
  for (const auto& c : cases) {
    Scenario run(EditionId::A);
    run.SetUp();
    run.game.state.slot_credits = 10;
    run.game.state.win_coins = static_cast<Integer>(c.win);
    PresentWin(run.game);
    const auto& tones = run.machine.tones();
    ASSERT_FALSE(tones.empty());
    EXPECT_EQ(tones[0].frequency, c.tone) << c.win;
    std::size_t ticks = 0;
    for (const auto& t : tones) ticks += t.frequency == 800 && t.ticks == 1;
    EXPECT_EQ(tones.size(), 1 + (c.melody ? 27 : c.count_ticks)) << c.win;
    if (!c.melody) {
      EXPECT_EQ(ticks, c.count_ticks) << c.win;
    }
    EXPECT_EQ(run.game.state.slot_credits, 10 + c.win);
    EXPECT_EQ(run.game.state.payoffs, c.win);
    EXPECT_EQ(run.game.state.win_coins, 0);
  }
}

TEST(PresentWin, NoWinShowsNothing) {
  for (EditionId id : {EditionId::A, EditionId::B}) {
    Scenario run(id);
    run.SetUp();
    const auto generation = run.machine.screen().generation();
    PresentWin(run.game);
    EXPECT_EQ(run.machine.screen().generation(), generation);
    EXPECT_TRUE(run.machine.tones().empty());
    // Edition A pauses 0.7 s; edition B ends the spin with its own pause instead.
    EXPECT_EQ(run.machine.ticks(), id == EditionId::A ? 13 : 0);
  }
}

}  // namespace
}  // namespace slots
