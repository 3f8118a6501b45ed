// The spin on the scripted machine: guard, blur passes and their pace, stops, reveal,
// clicks, and whole spins started from the coin entry.

#include "play/spin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "play/rules.h"
#include "tests/cabinet_fixture.h"
#include "tests/scenario.h"

namespace slots {

void PrintTo(EditionId id, std::ostream* os) { *os << (id == EditionId::A ? "A" : "B"); }

namespace {

using scenario::kEnter;
using scenario::Scenario;

std::vector<LoggedTone> TonesOf(const ScriptedMachine& m, int frequency) {
  std::vector<LoggedTone> out;
  for (const auto& t : m.tones()) {
    if (t.frequency == frequency) out.push_back(t);
  }
  return out;
}

Rect CellRect(const Tables& t, int row, int reel) {
  return {t.reel_left[reel], t.row_top[row], t.reel_right[reel], t.row_bottom[row]};
}

// The colour the blur tile of `pass` gives the absolute pixel (x, y), before any repaint.
int TileColour(const Game& game, int pass, int x, int y) {
  const std::string& tile = game.edition.spin.blur_passes[pass - 1].tile;
  auto byte = [&tile](std::size_t i) {
    return i < tile.size() ? static_cast<unsigned char>(tile[i]) : 0;
  };
  const int bit = 7 - x % 8;
  if (game.edition.profile == ProfileId::A) {
    const std::size_t rows = (tile.size() + 3) / 4;
    const std::size_t r = static_cast<std::size_t>(y) % rows;
    int c = 0;
    for (int plane = 0; plane < 4; ++plane) c |= ((byte(4 * r + plane) >> bit) & 1) << plane;
    return c;
  }
  return (byte(static_cast<std::size_t>(y) % tile.size()) >> bit) & 1;
}

class Spin : public ::testing::TestWithParam<EditionId> {
 protected:
  Spin() : run(GetParam()) { run.SetUp(); }
  Scenario run;
};

TEST_P(Spin, WithNoCoinOnThisOrTheLastPlayDoesNothing) {
  run.machine.ForceStops({7});
  const std::uint64_t generation = run.machine.screen().generation();
  EXPECT_EQ(SpinReels(run.game), GameStep::LoopTop);
  EXPECT_EQ(run.machine.screen().generation(), generation);
  EXPECT_TRUE(run.machine.tones().empty());
  EXPECT_EQ(run.machine.now(), 0);
  EXPECT_EQ(run.machine.NextRandom(), UniformForStop(7));  // no random number was drawn
}

// The blur must be seen: five passes of at least three display frames each, and the whole
// blur about a second, as on the period machine.
TEST_P(Spin, BlurPassesTakeVisibleTime) {
  run.game.state.coins_played = 1;
  run.machine.ForceStops({1, 1, 1});
  const double start = run.machine.now();
  SpinReels(run.game);
  const auto clicks = TonesOf(run.machine, 100);
  ASSERT_EQ(clicks.size(), 15u);
  for (const auto& c : clicks) EXPECT_EQ(c.ticks, 0.25);
  const double blur = clicks[14].start - start;
  EXPECT_GE(blur, 0.8);
  EXPECT_LE(blur, 1.6);
  double pass_start = start;
  for (int pass = 1; pass <= 5; ++pass) {
    const double pass_end = clicks[3 * pass - 1].start;
    EXPECT_GE(pass_end - pass_start, 0.050) << "pass " << pass;
    pass_start = pass_end;
  }
  std::printf("blur phase %.3f s, pass 1 %.3f s\n", blur, clicks[2].start - start);
}

// Drawing the cabinet and the chart costs the same emulated time: start-up reaches the
// opening message well within two seconds.
TEST_P(Spin, StartUpReachesTheOpeningWithinTwoSeconds) {
  Scenario fresh(GetParam());
  double opening = -1;
  fresh.machine.on_pause = [&](int) {
    if (opening < 0) opening = fresh.machine.now();
  };
  fresh.Run();
  // Edition B does not pause on its opening: the whole start-up counts.
  if (opening < 0) opening = fresh.machine.now();
  EXPECT_LE(opening, 2.0);
  std::printf("start-up to the opening %.3f s\n", opening);
}

// The first reel stops while the others still show the last pass of the blur.
TEST_P(Spin, BlurTilesFillTheCellsAndTheLeftReelStopsFirst) {
  Game& game = run.game;
  game.state.coins_played = 1;
  run.machine.ForceStops({1, 2, 3});
  bool looked = false;
  run.machine.on_pause = [&](int ticks) {
    if (looked) return;
    looked = true;
    EXPECT_EQ(ticks, 4);  // the 0.2 s after the first reel
    const Screen& screen = run.machine.screen();
    const Tables& t = game.tables;
    for (int row = 1; row <= 3; ++row) {
      // Reel 1 shows its symbols on their background colours, framed black.
      const Rect c1 = CellRect(t, row, 1);
      EXPECT_EQ(screen.Pixel(c1.x1 + 2, c1.y1 + 2),
                t.symbol_colours[game.state.reel_window[row][1]]);
      EXPECT_EQ(screen.Pixel(c1.x1 - 1, c1.y1 + 5), 0);
      // Reel 3 still shows the tile of pass 5 over the whole cell.
      const Rect c3 = CellRect(t, row, 3);
      int mismatches = 0;
      for (int y = c3.y1; y <= c3.y2; ++y) {
        for (int x = c3.x1; x <= c3.x2; ++x)
          mismatches += screen.Pixel(x, y) != TileColour(game, 5, x, y);
      }
      EXPECT_EQ(mismatches, 0) << "row " << row;
      EXPECT_EQ(screen.Pixel(c3.x2 + 1, c3.y1), game.edition.spin.blur_border);
    }
    if (GetParam() == EditionId::B) {
      // Edition B paints colour 18 (dark) from the centre after tile 1: on reel 2 the centre
      // lies on a lit column of the tile, and that column goes dark; on reel 3 the centre
      // is dark and nothing changes.
      const Rect c2 = CellRect(t, 2, 2);
      const int seed_x = c2.x1 + 25;
      ASSERT_EQ(TileColour(game, 5, seed_x, c2.y1 + 15), 1);
      for (int y = c2.y1; y <= c2.y2; ++y) {
        EXPECT_EQ(screen.Pixel(seed_x, y), 0) << y;
        EXPECT_EQ(screen.Pixel(seed_x + 8, y), 1) << y;  // a lit column not joined to it
      }
    }
  };
  SpinReels(game);
  EXPECT_TRUE(looked);
}

TEST_P(Spin, StopsFillTheWindowAndTheReelsStopWithClicks) {
  Game& game = run.game;
  game.state.last_coins = 2;  // a spin runs on the last play's coins too
  run.machine.ForceStops({1, 2, 3, 10});
  EXPECT_EQ(SpinReels(game), GameStep::LoopTop);
  const auto& w = game.state.reel_window;
  EXPECT_EQ((std::array<int, 3>{w[1][1], w[1][2], w[1][3]}), (std::array<int, 3>{7, 6, 6}));
  EXPECT_EQ((std::array<int, 3>{w[2][1], w[2][2], w[2][3]}), (std::array<int, 3>{3, 4, 3}));
  EXPECT_EQ((std::array<int, 3>{w[3][1], w[3][2], w[3][3]}), (std::array<int, 3>{5, 2, 5}));
  // Exactly three random numbers were drawn: the fourth forced one is still there.
  EXPECT_EQ(run.machine.NextRandom(), UniformForStop(10));

  // All nine cells show their symbols' backgrounds; the top right cell's viewport is left.
  const Tables& t = game.tables;
  for (int row = 1; row <= 3; ++row) {
    for (int reel = 1; reel <= 3; ++reel) {
      const Rect c = CellRect(t, row, reel);
      EXPECT_EQ(run.machine.screen().Pixel(c.x1 + 2, c.y1 + 2), t.symbol_colours[w[row][reel]]);
    }
  }
  EXPECT_EQ(run.machine.screen().viewport(), CellRect(t, 1, 3));

  // Tones: 15 blur clicks, then a stop click per reel, each followed by 0.2 s.
  const auto& tones = run.machine.tones();
  ASSERT_EQ(tones.size(), 18u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(tones[i].frequency, 100);
  for (int i = 15; i < 18; ++i) {
    EXPECT_EQ(tones[i].frequency, 80);
    EXPECT_EQ(tones[i].ticks, 0.25);
  }
  for (int i = 16; i < 18; ++i) {
    const double gap = tones[i].start - tones[i - 1].start;
    EXPECT_GT(gap, 3 / kTicksPerSecond);
    EXPECT_LT(gap, 0.3);
  }
  // The pauses: one of 0.2 s per reel, then the no-win pause of edition A or the end of
  // the spin of edition B.
  const std::vector<int> pauses[] = {{4, 4, 4, 13}, {4, 4, 4, 9}};
  EXPECT_EQ(run.machine.PauseTicksSeen(), pauses[static_cast<int>(GetParam())]);
}

TEST_P(Spin, SpaceWithNoCoinInPlaysOneCoinOnTheCentreLine) {
  // Stops 6, 3, 1 put cherries, cherries on the centre line only.
  Scenario fresh(GetParam());
  fresh.machine.ForceStops({6, 3, 1});
  EXPECT_FALSE(fresh.Run({" "}));
  const GameState& s = fresh.game.state;
  EXPECT_EQ(s.plays, 1);
  EXPECT_EQ(s.payoffs, 5);
  EXPECT_EQ(s.slot_credits, 100 - 1 + 5);
  EXPECT_EQ(s.win_coins, 0);
  EXPECT_EQ(s.coins_played, 0);  // the next manual pass has begun
  EXPECT_EQ(TonesOf(fresh.machine, 100).size(), 15u);
  EXPECT_EQ(TonesOf(fresh.machine, 950).size(), 1u);
}

TEST_P(Spin, ThreeEntersSpinAllThreeLines) {
  // Stops 11, 4, 1 pay 10 on the bottom line only.
  const ReelWindow w = WindowFromStops(run.game.tables.reel_strips, {11, 4, 1});
  ASSERT_EQ(EvaluateWindow(w, 2, run.game.tables.payoff_table), 0);
  ASSERT_EQ(EvaluateWindow(w, 3, run.game.tables.payoff_table), 10);
  for (int coins : {2, 3}) {
    Scenario play(GetParam());
    play.machine.ForceStops({11, 4, 1});
    std::vector<std::string> keys(coins, kEnter);
    if (coins < 3) keys.push_back(" ");
    EXPECT_FALSE(play.Run(keys));
    EXPECT_EQ(play.game.state.plays, coins);
    EXPECT_EQ(play.game.state.payoffs, coins == 3 ? 10 : 0);
    EXPECT_EQ(TonesOf(play.machine, 80).size(), 3u);
  }
}

TEST_P(Spin, AutomaticPlayRepeatsTwoCoins) {
  Scenario play(GetParam());
  // The manual spin and three automatic ones, all losing; S is read by the fourth poll.
  for (int spin = 0; spin < 4; ++spin) play.machine.ForceStops({1, 1, 1});
  play.machine.ForceStops({6, 3, 1});  // a fifth spin would win
  for (const char* key : {"A", kEnter, kEnter, " "}) play.machine.Type(key);
  play.machine.TypeBeforePoll(2, {"x", "x", "x", "S"});  // pressed during the manual spin
  std::vector<float> credits_at_poll;
  play.machine.on_poll = [&] {
    credits_at_poll.push_back(play.game.state.slot_credits);
    if (credits_at_poll.size() > 20) {
      ADD_FAILURE() << "automatic play still running after 20 passes";
      throw ScriptExhausted{};
    }
  };
  EXPECT_FALSE(play.Run());
  const GameState& s = play.game.state;
  EXPECT_EQ(s.plays, 8);
  EXPECT_EQ(s.slot_credits, 92);
  EXPECT_EQ(s.payoffs, 0);
  EXPECT_EQ(s.automode, 0);
  EXPECT_EQ(TonesOf(play.machine, 80).size(), 12u);  // four spins
  EXPECT_EQ(credits_at_poll, (std::vector<float>{100, 98, 96, 94, 92}));
}

// A scripted machine that lets a test look at the screen after every fill the game makes.
class FillWatcher : public ScriptedMachine {
 public:
  std::function<void(Screen::PaintKind)> on_fill;

 protected:
  void ChargeDrawing(Screen::PaintKind kind, std::uint64_t pixels) override {
    ScriptedMachine::ChargeDrawing(kind, pixels);
    if (on_fill) on_fill(kind);
  }
};

// The colour a tile gives the absolute pixel (x, y): on the colour screen a tile row is four
// bytes, one per colour plane (plane 0 the lowest bit), rows repeating down the screen; on
// the monochrome screen a row is one byte. The leftmost pixel of every 8 is bit 7.
int PatternColour(ProfileId profile, const std::string& tile, int x, int y) {
  auto byte = [&tile](std::size_t i) {
    return i < tile.size() ? static_cast<unsigned char>(tile[i]) : 0;
  };
  const int bit = 7 - x % 8;
  if (profile == ProfileId::A) {
    const std::size_t row = static_cast<std::size_t>(y) % ((tile.size() + 3) / 4);
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane) colour |= ((byte(4 * row + plane) >> bit) & 1) << plane;
    return colour;
  }
  return (byte(static_cast<std::size_t>(y) % tile.size()) >> bit) & 1;
}

// Each pass of the blur sets every cell as the viewport, filled and bordered, and paints
// the pass's tile over the whole cell, one click a reel. The tiles and colours are written
// out here: for A and B as the tile bytes the screen paints, for C as the pixel colours of
// each tile row (screen row modulo the tile's rows), four pixels repeating across.
TEST(Blur, EveryPassPaintsItsTileOnTheFilledAndBorderedCell) {
  const std::string tile[] = {"\xAE\xA5", "\x11\x33\x04\x03\x11\x33", "\x22\x44\x04\x03\x22\x44",
                              "\xAB\xBC\x05\x06\xAB\xBC", "\x03\x04\x55\x05\x06\x55\x04\x03"};
  using Rows = std::vector<std::string>;
  const Rows c_odd = {"2232", "2211"};
  const Rows c_pass_2 = {"0101", "0303", "0010", "0003", "0101", "0303"};
  const Rows c_pass_4 = {"2223", "2330", "0011", "0012", "2223", "2330"};
  const Rows c_tiles[] = {c_odd, c_pass_2, c_odd, c_pass_4, c_odd};
  const auto bytes = [&](ProfileId profile, std::vector<std::string> tiles) {
    return [profile, tiles](int pass, int x, int y) {
      return PatternColour(profile, tiles[static_cast<std::size_t>(pass - 1)], x, y);
    };
  };
  struct Case {
    EditionId id;
    int fill;
    int border;
    std::function<int(int pass, int x, int y)> colour;  // the colour pass 1..5 gives (x, y)
  };
  const Case cases[] = {
      {EditionId::A, 1, 0, bytes(ProfileId::A, {tile[0], tile[1], tile[2], tile[3], tile[4]})},
      {EditionId::B, 0, 1, bytes(ProfileId::B, {tile[0], tile[1], tile[2], tile[1], tile[0]})},
      {EditionId::C, 1, 0,
       [&](int pass, int x, int y) {
         const Rows& rows = c_tiles[pass - 1];
         return rows[static_cast<std::size_t>(y) % rows.size()][static_cast<std::size_t>(x % 4)] -
                '0';
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("edition ") + "ABC"[static_cast<int>(c.id)]);
    FillWatcher machine;
    Game game(machine, scenario::EditionOf(c.id));
    if (game.record.use_picture) game.record.use_picture(game, scenario::PlainCabinetPicture());
    const Screen& screen = machine.screen();
    auto cell_of_viewport = [&]() -> std::optional<Rect> {
      const Tables& t = game.tables;
      for (int row = 1; row <= 3; ++row) {
        for (int reel = 1; reel <= 3; ++reel) {
          if (screen.viewport() == CellRect(t, row, reel)) return CellRect(t, row, reel);
        }
      }
      return std::nullopt;
    };
    auto colours_in = [&](const Rect& r) {
      std::set<int> colours;
      for (int y = r.y1; y <= r.y2; ++y) {
        for (int x = r.x1; x <= r.x2; ++x) colours.insert(screen.Pixel(x, y));
      }
      return colours;
    };
    std::set<int> filled;  // the colours of the cell after the last block fill of it
    int painted = 0;
    machine.on_fill = [&](Screen::PaintKind kind) {
      const std::optional<Rect> cell = cell_of_viewport();
      if (!cell || painted == 45) return;
      if (kind == Screen::PaintKind::Block) filled = colours_in(*cell);
      if (kind != Screen::PaintKind::Pattern) return;
      const int pass = painted++ / 9 + 1;
      SCOPED_TRACE("pass " + std::to_string(pass) + ", cell at (" + std::to_string(cell->x1) + "," +
                   std::to_string(cell->y1) + ")");
      EXPECT_EQ(filled, std::set<int>{c.fill});
      const Rect ring{cell->x1 - 1, cell->y1 - 1, cell->x2 + 1, cell->y2 + 1};
      for (const Rect& side :
           {Rect{ring.x1, ring.y1, ring.x2, ring.y1}, Rect{ring.x1, ring.y2, ring.x2, ring.y2},
            Rect{ring.x1, ring.y1, ring.x1, ring.y2}, Rect{ring.x2, ring.y1, ring.x2, ring.y2}}) {
        EXPECT_EQ(colours_in(side), std::set<int>{c.border});
      }
      int wrong = 0;
      for (int y = cell->y1; y <= cell->y2; ++y) {
        for (int x = cell->x1; x <= cell->x2; ++x) {
          const int expected = c.colour(pass, x, y);
          if (screen.Pixel(x, y) != expected && wrong++ == 0) {
            ADD_FAILURE() << "(" << x << "," << y << ") has colour " << int{screen.Pixel(x, y)}
                          << ", the tile gives " << expected;
          }
        }
      }
      EXPECT_EQ(wrong, 0);
    };
    ForceStops(machine, {1, 1, 1});
    machine.Type(" ");
    EXPECT_THROW(game.record.start(game), ScriptExhausted);
    EXPECT_EQ(painted, 45);
    const auto clicks = std::count_if(machine.tones().begin(), machine.tones().end(),
                                      [](const LoggedTone& t) { return t.frequency == 100; });
    EXPECT_EQ(clicks, 15);
  }
}

// What the game plays is what its record holds: each edition played from its start with a
// record whose routines count their calls (and then do what the edition's own do) goes
// through the record's states, play loop, spin and win routines, and no others.
struct Counted {
  static inline const Edition* edition = nullptr;
  static inline int states = 0, play = 0, spin = 0, win = 0;
  static void Reset(const Edition& e) {
    edition = &e;
    states = play = spin = win = 0;
  }
};

TEST(Record, EveryEditionPlaysTheRoutinesOfItsRecord) {
  const struct {
    EditionId id;
    std::vector<int> stops;  // a win on the centre line
  } cases[] = {{EditionId::A, {12, 5, 3}}, {EditionId::B, {12, 5, 3}}, {EditionId::C, {6, 3, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("edition " + std::string(1, "ABC"[static_cast<int>(c.id)]));
    const Edition& own = scenario::EditionOf(c.id);
    Counted::Reset(own);
    StateRoutines states = own.states;
    states[static_cast<std::size_t>(GameStep::LoopTop)] = [](Game& game) {
      ++Counted::states;
      return Counted::edition->states[static_cast<std::size_t>(GameStep::LoopTop)](game);
    };
    const PlayRoutines play{.show_coin_plate =
                                [](Game& game) {
                                  ++Counted::play;
                                  Counted::edition->play.show_coin_plate(game);
                                },
                            .light_payline_lamp = own.play.light_payline_lamp,
                            .show_automode = own.play.show_automode,
                            .extend_credit = own.play.extend_credit};
    const SpinRoutines spin{.draw_symbol = [](Game& game, int symbol) {
      ++Counted::spin;
      Counted::edition->spin.draw_symbol(game, symbol);
    }};
    const WinRoutines win{.show_winner =
                              [](Game& game) {
                                ++Counted::win;
                                Counted::edition->win.show_winner(game);
                              },
                          .show_paid = own.win.show_paid,
                          .show_big_win = own.win.show_big_win};
    const Edition counted{.values = own.values,
                          .start = own.start,
                          .states = states,
                          .play = play,
                          .spin = spin,
                          .win = win,
                          .tap_key = own.tap_key,
                          .sketch = own.sketch,
                          .find_picture = own.find_picture,
                          .use_picture = own.use_picture};
    Scenario run(counted);
    run.machine.ForceStops(c.stops);
    EXPECT_FALSE(run.Run({kEnter, kEnter, kEnter}));
    EXPECT_EQ(Counted::states, 2) << "the loop top before the spin and after it";
    EXPECT_EQ(Counted::play, 2) << "the coin plate before the spin and after it";
    EXPECT_EQ(Counted::spin, 9) << "the nine cells revealed";
    EXPECT_EQ(Counted::win, 1) << "the winner shown";
    EXPECT_EQ(run.state().payoffs, run.state().slot_credits - 97) << "the win paid";
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, Spin, ::testing::Values(EditionId::A, EditionId::B),
                         [](const auto& info) { return info.param == EditionId::A ? "A" : "B"; });

}  // namespace
}  // namespace slots
