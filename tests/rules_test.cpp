// The rules of the reels on the tables the game loads: stop choice, window, paylines.

#include "play/rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "casino/casino_values.h"
#include "game/game.h"
#include "game/symbols.h"
#include "platform/error.h"
#include "platform/scripted/scripted_machine.h"
#include "tests/scenario.h"

namespace slots {

// GoogleTest finds this overload by argument-dependent lookup, so it stands outside the unnamed
// namespace below. The index into "ABC" relies on the editions being numbered from 0 in that
// order.
void PrintTo(EditionId id, std::ostream* os) { *os << "ABC"[static_cast<int>(id)]; }

namespace {

// Runs the real table loading on a throwaway game. The tables are returned by value because the
// game and its machine end with this function.
Tables LoadedTables(EditionId id) {
  ScriptedMachine machine;
  Game game(machine, scenario::EditionOf(id));
  LoadTables(game);
  return game.tables;
}

class Rules : public ::testing::TestWithParam<EditionId> {
 protected:
  // GoogleTest builds a new fixture for each test and parameter, so every run starts from newly
  // loaded tables of its own edition.
  Tables tables = LoadedTables(GetParam());
};

// A forced stop is the number in the middle of its stop's range, well clear of both ends.
TEST(UniformForStop, IsTheMiddleOfTheStopsRange) {
  for (int p = 1; p <= 19; ++p) {
    const double x = UniformForStop(p);
    EXPECT_EQ(StopFromUniform(x), p);
    // Stop p covers (p-1)/19 up to p/19, so its middle times 19 is p - 0.5: stop 10 gives 9.5,
    // which is x = 0.5.
    EXPECT_NEAR(x * 19, p - 0.5, 1e-9) << p;
  }
  for (const int outside : {0, 20, -1}) EXPECT_THROW(UniformForStop(outside), ProgramError);
}

TEST(StopFromUniform, SplitsTheUnitIntervalIntoNineteenEqualStops) {
  EXPECT_EQ(StopFromUniform(0.0), 1);
  // The edges are probed 1e-9 to either side, because a value exactly on 1/19 would depend on
  // floating-point rounding.
  EXPECT_EQ(StopFromUniform(1.0 / 19 - 1e-9), 1);
  EXPECT_EQ(StopFromUniform(1.0 / 19 + 1e-9), 2);
  EXPECT_EQ(StopFromUniform(0.5), 10);
  EXPECT_EQ(StopFromUniform(0.99999999), 19);
  // The interval is half open: 1.0 would fall on a twentieth stop, so it is refused like a
  // negative number.
  EXPECT_THROW(StopFromUniform(1.0), ProgramError);
  EXPECT_THROW(StopFromUniform(-0.01), ProgramError);
}

TEST(PositionAbove, WrapsFromOneToThirteen) {
  // The wrap goes to 13 and not to 19, so positions 14 to 19 are never reached by going up from
  // position 1.
  EXPECT_EQ(PositionAbove(1), 13);
  EXPECT_EQ(PositionAbove(2), 1);
  EXPECT_EQ(PositionAbove(13), 12);
  EXPECT_EQ(PositionAbove(19), 18);
}

TEST_P(Rules, WindowShowsTheStopAndTheTwoPositionsAboveIt) {
  // Bottom, centre and top position for a stop.
  const struct {
    int stop;
    // Listed from the bottom up, while window rows count from the top, so shown[0] is compared
    // with row 3. Stop 1 shows 1, then 13 above it, then 12.
    std::array<int, 3> shown;
  } cases[] = {{1, {1, 13, 12}}, {2, {2, 1, 13}}, {3, {3, 2, 1}}, {19, {19, 18, 17}}};
  for (const auto& c : cases) {
    for (int reel = 1; reel <= 3; ++reel) {
      ReelWindow w{};
      SetWindowColumn(w, tables.reel_strips, reel, c.stop);
      EXPECT_EQ(w[3][reel], tables.reel_strips[c.shown[0]][reel]) << "stop " << c.stop;
      EXPECT_EQ(w[2][reel], tables.reel_strips[c.shown[1]][reel]) << "stop " << c.stop;
      EXPECT_EQ(w[1][reel], tables.reel_strips[c.shown[2]][reel]) << "stop " << c.stop;
    }
  }
  ReelWindow w{};
  EXPECT_THROW(SetWindowColumn(w, tables.reel_strips, 1, 20), ProgramError);
  EXPECT_THROW(SetWindowColumn(w, tables.reel_strips, 4, 1), ProgramError);
}

TEST_P(Rules, StopsOneTwoThreeGiveTheKnownWindow) {
  // Reel 1 shows positions 1, 13, 12, reel 2 shows 2, 1, 13 and reel 3 shows 3, 2, 1. None of
  // these cells differs in edition C, so one expectation serves all three editions.
  const ReelWindow w = WindowFromStops(tables.reel_strips, {1, 2, 3});
  EXPECT_EQ((std::array<int, 3>{w[1][1], w[1][2], w[1][3]}), (std::array<int, 3>{7, 6, 6}));
  EXPECT_EQ((std::array<int, 3>{w[2][1], w[2][2], w[2][3]}), (std::array<int, 3>{3, 4, 3}));
  EXPECT_EQ((std::array<int, 3>{w[3][1], w[3][2], w[3][3]}), (std::array<int, 3>{5, 2, 5}));
}

TEST_P(Rules, StripsHoldTheStatedSymbolCounts) {
  // By reel, the count of each symbol 1..7; edition C's strips have no lemons.
  const std::array<std::array<int, 8>, 4> counts =
      GetParam() == EditionId::C
          ? std::array<std::array<int, 8>, 4>{{{},
                                               {0, 0, 3, 5, 3, 3, 3, 2},
                                               {0, 0, 3, 3, 7, 3, 2, 1},
                                               {0, 0, 0, 6, 5, 6, 1, 1}}}
          : std::array<std::array<int, 8>, 4>{
                {{}, {0, 2, 3, 4, 2, 3, 3, 2}, {0, 0, 3, 3, 7, 3, 2, 1}, {0, 4, 0, 4, 3, 6, 1, 1}}};
  for (int reel = 1; reel <= 3; ++reel) {
    std::array<int, 8> seen{};
    // Each expected row adds up to 19. Slot 0 must stay 0, so a strip cell left at zero would fail
    // here too.
    for (int p = 1; p <= 19; ++p) ++seen[tables.reel_strips[p][reel]];
    EXPECT_EQ(seen, counts[reel]) << "reel " << reel;
  }
}

TEST_P(Rules, LinePayoutsFollowTheOrderedTests) {
  const struct {
    // The reels are read left to right and the order matters: cherries pay only from the first
    // reel, and a bar completes a pair of bells, plums or red balls only as the third symbol.
    int a, b, c, pays;
  } cases[] = {
      {kSeven, kSeven, kSeven, 500},    {kBar, kBar, kBar, 150},
      {kBell, kBell, kBar, 20},         {kBell, kBell, kBell, 20},
      {kPlum, kPlum, kBar, 14},         {kPlum, kPlum, kPlum, 14},
      {kRedBall, kRedBall, kBar, 10},   {kRedBall, kRedBall, kRedBall, 10},
      {kCherries, kCherries, 7, 5},     {kCherries, kCherries, 2, 5},
      {kCherries, kPlum, kLemon, 2},    {kCherries, kSeven, kSeven, 2},
      {kBar, kBar, kBell, 0},           {kSeven, kSeven, kBar, 0},
      {kPlum, kCherries, kCherries, 0}, {kLemon, kCherries, kCherries, 0},
      {kLemon, kLemon, kLemon, 0},      {kBell, kRedBall, kBar, 0},
      {kRedBall, kRedBall, kPlum, 0},   {kSeven, kSeven, kBell, 0},
      {kBar, kBell, kBell, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LinePayout(c.a, c.b, c.c, tables.payoff_table), c.pays)
        << c.a << " " << c.b << " " << c.c;
  }
}

TEST_P(Rules, CoinsChooseTheLinesCentreTopBottom) {
  ReelWindow w{};
  // The leading 0 fills column 0, which is unused because reels count from 1.
  auto row = [&w](int r, int a, int b, int c) { w[r] = {0, Integer(a), Integer(b), Integer(c)}; };
  row(1, kSeven, kSeven, kSeven);
  row(2, kCherries, kBell, kLemon);
  row(3, kRedBall, kRedBall, kBar);
  const PayoffTable& pay = tables.payoff_table;
  EXPECT_EQ(EvaluateWindow(w, 0, pay), 0);
  EXPECT_EQ(EvaluateWindow(w, 1, pay), 2);
  // Lines add up: 2 from the centre's single cherries plus 500 from the top, then 10 more from the
  // bottom with the third coin.
  EXPECT_EQ(EvaluateWindow(w, 2, pay), 502);
  EXPECT_EQ(EvaluateWindow(w, 3, pay), 512);
  // A winning bottom row counts only with the third coin.
  row(1, kLemon, kLemon, kLemon);
  row(2, kLemon, kLemon, kLemon);
  EXPECT_EQ(EvaluateWindow(w, 2, pay), 0);
  EXPECT_EQ(EvaluateWindow(w, 3, pay), 10);
  EXPECT_THROW(EvaluateWindow(w, 4, pay), ProgramError);
}

TEST_P(Rules, LineCellsHoldBottomCentreTopRows) {
  ReelWindow w{};
  // Each cell holds its own row and reel as 10 * row + reel, so 31 is row 3, reel 1, and a
  // misplaced cell shows where it came from.
  for (int r = 1; r <= 3; ++r)
    for (int n = 1; n <= 3; ++n) w[r][n] = static_cast<Integer>(10 * r + n);
  const LineCells cells = CopyToLineCells(w);
  EXPECT_EQ(cells, (LineCells{0, 31, 32, 33, 21, 22, 23, 11, 12, 13}));
  EXPECT_EQ(PaylineRow(1), 2);
  EXPECT_EQ(PaylineRow(2), 1);
  EXPECT_EQ(PaylineRow(3), 3);
}

// Every one of the 19^3 equally likely stop combinations, with one, two and three coins.
TEST_P(Rules, AllStopCombinationsPayTheKnownSums) {
  // Indexed by coins, with slot 0 unused. Over the 6859 combinations, a sum of 7555 for one coin
  // means about 1.10 paid per spin.
  std::array<long, 4> total{};
  int largest = 0;
  std::array<int, 20> centre_seen{};
  for (int s1 = 1; s1 <= 19; ++s1) {
    for (int s2 = 1; s2 <= 19; ++s2) {
      for (int s3 = 1; s3 <= 19; ++s3) {
        const ReelWindow w = WindowFromStops(tables.reel_strips, {s1, s2, s3});
        for (int coins = 1; coins <= 3; ++coins) {
          total[coins] += EvaluateWindow(w, coins, tables.payoff_table);
        }
        largest = std::max(largest, EvaluateWindow(w, 3, tables.payoff_table));
      }
    }
    // Counted once per stop of the first reel, outside the inner loops. Stops 1 and 14 both put
    // position 13 in the centre and no stop puts 19 there, so the centre line weighs the strip
    // differently from the bottom line, where each position comes up once.
    ++centre_seen[PositionAbove(s1)];
  }
  const std::array<long, 4> expected = GetParam() == EditionId::C
                                           ? std::array<long, 4>{0, 8557, 17152, 25805}
                                           : std::array<long, 4>{0, 7555, 15036, 22259};
  EXPECT_EQ(total, expected);
  EXPECT_EQ(largest, 502);
  EXPECT_EQ(centre_seen[13], 2);
  EXPECT_EQ(centre_seen[19], 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, Rules,
                         ::testing::Values(EditionId::A, EditionId::B, EditionId::C),
                         [](const auto& info) {
                           // The suffix becomes part of the test's name, where GoogleTest accepts
                           // only letters, digits and underscores.
                           return std::string(1, "ABC"[static_cast<int>(info.param)]);
                         });

// Edition C's strips: a plum and a red ball stand in for reel 1's lemons, two red balls
// and two plums for reel 3's; reel 2 is edition A's.
TEST(RulesC, StripsReplaceTheLemons) {
  const Tables a = LoadedTables(EditionId::A);
  const Tables c = LoadedTables(EditionId::C);
  const struct {
    int position, reel, symbol;
  } replaced[] = {{2, 1, kPlum},     {4, 1, kRedBall}, {5, 3, kRedBall},
                  {19, 3, kRedBall}, {8, 3, kPlum},    {11, 3, kPlum}};
  // Starting from edition A's tables and patching just the listed cells makes the comparison below
  // cover the whole strip, so a difference anywhere else fails too.
  Tables expected = a;
  for (const auto& r : replaced) {
    EXPECT_EQ(a.reel_strips[r.position][r.reel], kLemon);
    expected.reel_strips[r.position][r.reel] = static_cast<Integer>(r.symbol);
  }
  EXPECT_EQ(c.reel_strips, expected.reel_strips);
  // Stop 2 on reel 1 shows, bottom to top, plum, bell and red ball.
  const ReelWindow w = WindowFromStops(c.reel_strips, {2, 1, 1});
  EXPECT_EQ((std::array<int, 3>{w[3][1], w[2][1], w[1][1]}),
            (std::array<int, 3>{kPlum, kBell, kRedBall}));
}

// Edition C has no menu texts nor any other of the casino's values: asking its game for
// them is a programming error with a report, not a crash.
TEST(RulesC, ItsGameHasNoCasinoValues) {
  ScriptedMachine machine;
  Game game(machine, scenario::EditionOf(EditionId::C));
  EXPECT_THROW(CasinoOf(game), ProgramError);
  // Neither game here has had LoadTables called on it, so the edition alone decides whether
  // CasinoOf throws.
  EXPECT_NO_THROW(CasinoOf(Game(machine, scenario::EditionOf(EditionId::B))));
}

}  // namespace
}  // namespace slots
