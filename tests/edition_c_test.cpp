// slots-c from start-up to the end on the scripted machine: the opening over the cabinet
// picture, the coin entry with its box, coin texts and triangular lamps, AUTOMODE and its
// label, the automatic raise of the marker, the win boxes, and the cashier menu with every
// key rule. Keys in; the state, the tone log and the screen out.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "edition_c/edition.h"
#include "edition_c/layout.h"
#include "edition_c/pixel_font.h"
#include "edition_c/state.h"
#include "platform/error.h"
#include "platform/format_number.h"
#include "tests/scenario.h"

namespace slots::scenario {
namespace {

using edition_c::kBlack;
using edition_c::kCyan;
using edition_c::kMagenta;
using edition_c::kWhite;

// A word of the label font inside a box, at box-relative coordinates.
struct Word {
  std::string text;
  int x;
  int y;
  int colour;
};

// Whether the screen shows `box` black, framed `frame`, with exactly `words` in it.
::testing::AssertionResult ShowsBox(const Screen& screen, const Rect& box, int frame,
                                    const std::vector<Word>& words) {
  ScriptedMachine scratch_machine;
  Game scratch(scratch_machine, EditionC());
  scratch_machine.OpenScreen(ProfileId::C);
  scratch.screen.SetViewport(box.x1, box.y1, box.x2, box.y2, kBlack, frame);
  for (const Word& w : words) edition_c::DrawPixelText(scratch, w.text, w.x, w.y, w.colour);
  for (int y = box.y1 - 1; y <= box.y2 + 1; ++y) {
    for (int x = box.x1 - 1; x <= box.x2 + 1; ++x) {
      if (screen.Pixel(x, y) != scratch.screen.Pixel(x, y)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << "," << y << ") has colour " << int{screen.Pixel(x, y)}
               << ", the box would have " << int{scratch.screen.Pixel(x, y)};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Whether a box is gone: the rectangle and its frame are the cabinet's cyan.
::testing::AssertionResult BoxRemoved(const Screen& screen, const Rect& box) {
  return AllPixels(screen, {box.x1 - 1, box.y1 - 1, box.x2 + 1, box.y2 + 1}, kCyan);
}

// The colour inside each lamp: centre left, centre right, top left, top right, bottom
// left, bottom right.
std::array<int, 6> Lamps(const Screen& screen) {
  std::array<int, 6> colours{};
  const Rect& v = edition_c::kLampViewport;
  for (int coin = 1; coin <= 3; ++coin) {
    const edition_c::LampPair lamps = edition_c::LampsOfCoin(coin);
    colours[2 * coin - 2] = screen.Pixel(v.x1 + lamps.left.inside.x, v.y1 + lamps.left.inside.y);
    colours[2 * coin - 1] = screen.Pixel(v.x1 + lamps.right.inside.x, v.y1 + lamps.right.inside.y);
  }
  return colours;
}
constexpr std::array<int, 6> kAllUnlit = {kWhite, kWhite, kWhite, kWhite, kWhite, kWhite};

// The four money figures as the screen shows them: credits, plays, payoffs, marker.
std::array<std::string, 4> Figures(const Screen& screen) {
  return {ReadText(screen, 8, 4, 5), ReadText(screen, 11, 4, 5), ReadText(screen, 14, 4, 5),
          ReadText(screen, 17, 4, 5)};
}

std::string CoinText(const Screen& screen) { return ReadText(screen, 22, 14, 12); }

// The tones of one frequency.
std::vector<LoggedTone> TonesOf(const ScriptedMachine& m, int frequency) {
  std::vector<LoggedTone> found;
  for (const LoggedTone& t : m.tones()) {
    if (t.frequency == frequency) found.push_back(t);
  }
  return found;
}

struct EditionC : Scenario {
  EditionC() : Scenario(EditionId::C) {}
};

TEST(EditionCStart, OpeningBoxThenTheAccountThenTheCoinEntry) {
  EditionC s;
  EXPECT_FALSE(s.Run());
  ASSERT_FALSE(s.machine.pauses.empty());
  // The opening box stands 2.5 s before the account is opened: the money figures are not
  // printed yet.
  const PauseShot& opening = s.machine.pauses.front();
  EXPECT_EQ(opening.ticks, PauseTicks(2.5));
  EXPECT_TRUE(
      ShowsBox(opening.screen, edition_c::kOpeningBox, kMagenta,
               {{"$IOO", 11, 4, kWhite}, {"MARKER", 5, 12, kWhite}, {"OK", 16, 20, kWhite}}));
  EXPECT_TRUE(AllPixels(opening.screen, {24, 56, 63, 63}, kCyan));
  EXPECT_EQ(s.machine.pauses.size(), 1u);

  const Screen& screen = s.screen();
  EXPECT_TRUE(BoxRemoved(screen, edition_c::kOpeningBox));
  EXPECT_EQ(Figures(screen), (std::array<std::string, 4>{"  100", "    0", "    0", "  100"}));
  EXPECT_TRUE(ShowsText(screen, 8, 4, "  100", kWhite));
  EXPECT_TRUE(ShowsText(screen, 22, 14, "INSERT COINS", kWhite));
  EXPECT_TRUE(AllPixels(screen, {100, 164, 202, 167}, kBlack));
  EXPECT_TRUE(AllPixels(screen, {99, 163, 203, 163}, kMagenta));
  EXPECT_EQ(Lamps(screen), kAllUnlit);
  EXPECT_EQ(screen.palette(), 1);
  EXPECT_EQ(edition_c::StateOf(s.game).cashier_item, 1);
  EXPECT_EQ(s.state().slot_credits, 100);
  EXPECT_EQ(s.state().marker, 100);
}

// Coins light the lamps of their paylines, which stay lit through the spin; the third
// coin spins at once.
TEST(EditionCCoins, CoinsShowTheirTextAndLightTheirLamps) {
  const struct {
    std::vector<std::string> keys;
    std::string text;
    std::array<int, 6> lamps;
    int plays;
    bool spun;
  } cases[] = {
      {{kEnter}, "  1  COIN   ", {kMagenta, kMagenta, kWhite, kWhite, kWhite, kWhite}, 1, false},
      {{kEnter, kEnter},
       "  2 COINS   ",
       {kMagenta, kMagenta, kMagenta, kMagenta, kWhite, kWhite},
       2,
       false},
      {{kEnter, kEnter, kEnter}, "  3 COINS   ", {2, 2, 2, 2, 2, 2}, 3, true},
      {{"x"}, "INSERT COINS", kAllUnlit, 0, false},
  };
  for (const auto& c : cases) {
    EditionC s;
    s.machine.ForceStops({1, 1, 1});  // nothing on any line
    for (const auto& k : c.keys) s.machine.Answer(k);
    // Stop where the program waits after the keys, or at the next key wait after a spin.
    std::array<int, 6> lamps{};
    std::string text;
    int waits = 0;
    s.machine.on_key_wait = [&] {
      if (waits++ == static_cast<int>(c.keys.size())) {
        lamps = Lamps(s.screen());
        text = CoinText(s.screen());
      }
    };
    EXPECT_FALSE(s.Run());
    if (c.spun) {
      // After the spin the loop top has switched the lamps off for the next play; the
      // screen at the spin's last pause still shows them.
      const Screen& last = s.machine.pauses.back().screen;
      lamps = Lamps(last);
      text = CoinText(last);
    }
    EXPECT_EQ(text, c.text) << c.keys.size() << " keys";
    EXPECT_EQ(lamps, c.lamps) << c.keys.size() << " keys";
    EXPECT_EQ(s.state().plays, c.plays);
    EXPECT_EQ(s.state().slot_credits, 100 - c.plays);
    EXPECT_EQ(TonesOf(s.machine, 100).size(), c.spun ? 15u : 0u);
  }
}

// The next manual play turns the lamps white again before the first coin.
TEST(EditionCCoins, NextPlayClearsTheLamps) {
  EditionC s;
  s.machine.ForceStops({1, 1, 1});
  EXPECT_FALSE(s.Run({kEnter, kEnter, kEnter}));
  EXPECT_EQ(Lamps(s.screen()), kAllUnlit);
  EXPECT_EQ(CoinText(s.screen()), "INSERT COINS");
}

// Space with no coin inserts one coin and spins it; last_coins keeps the 0 of the pass
// before, so AUTOMODE switched on in that coin entry then passes the loop without charging
// or spinning until S.
TEST(EditionCSpace, SpaceWithNoCoinSpinsOneCoinAndLeavesLastCoinsAtZero) {
  EditionC s;
  s.machine.ForceStops({1, 1, 1});
  int polls = 0;
  s.machine.on_poll = [&] {
    // The automatic passes after the spin: S after a while.
    if (++polls == 50) s.machine.TypeAt(s.machine.now(), "s");
  };
  EXPECT_FALSE(s.Run({"a", " "}));
  // At the first reel's stop the coin box and the lamps show the coin.
  ASSERT_GE(s.machine.pauses.size(), 2u);
  const Screen& spinning = s.machine.pauses[1].screen;
  EXPECT_EQ(CoinText(spinning), "  1  COIN   ");
  EXPECT_EQ(Lamps(spinning),
            (std::array<int, 6>{kMagenta, kMagenta, kWhite, kWhite, kWhite, kWhite}));
  EXPECT_EQ(s.state().last_coins, 0);
  EXPECT_EQ(s.state().plays, 1);
  EXPECT_EQ(s.state().slot_credits, 99);
  // The first loop top, 48 automatic passes with nothing to spin, then S at poll 50.
  EXPECT_EQ(polls, 50);
  EXPECT_EQ(TonesOf(s.machine, 100).size(), 15u);  // one spin only
  EXPECT_EQ(s.state().automode, 0);
  EXPECT_TRUE(BoxRemoved(s.screen(), edition_c::kAutomodeBox));
  EXPECT_EQ(CoinText(s.screen()), "INSERT COINS");
}

TEST(EditionCAutomode, RepeatsTheLastCoinsUntilS) {
  EditionC s;
  // Two coins, A (the label at once), space: automatic play repeats two coins.
  bool label_at_once = false;
  int waits = 0;
  s.machine.on_key_wait = [&] {
    if (++waits == 4) {
      label_at_once =
          ShowsBox(s.screen(), edition_c::kAutomodeBox, kMagenta, {{"AUTOMODE", 5, 3, kMagenta}});
    }
  };
  int polls = 0;
  s.machine.on_poll = [&] {
    if (++polls == 4) s.machine.TypeAt(s.machine.now(), "s");
  };
  EXPECT_FALSE(s.Run({kEnter, kEnter, "a", " "}));
  EXPECT_TRUE(label_at_once);
  // The first loop top, the manual spin, automatic spins at polls 2 and 3; S at poll 4.
  EXPECT_EQ(TonesOf(s.machine, 100).size(), 3 * 15u);
  EXPECT_EQ(s.state().plays, 6);
  EXPECT_EQ(s.state().last_coins, 0);
  EXPECT_EQ(s.state().automode, 0);
  EXPECT_TRUE(BoxRemoved(s.screen(), edition_c::kAutomodeBox));
  EXPECT_EQ(CoinText(s.screen()), "INSERT COINS");
}

TEST(EditionCMarker, CreditsRunningOutRaiseTheMarker) {
  EditionC s;
  s.machine.on_key_wait = [&] {
    if (s.state().plays == 0) s.game.state.slot_credits = 1;
  };
  EXPECT_FALSE(s.Run({kEnter}));
  // The opening, then the box with the new figures already printed for 2.5 s.
  ASSERT_EQ(s.machine.pauses.size(), 2u);
  const PauseShot& raise = s.machine.pauses[1];
  EXPECT_EQ(raise.ticks, PauseTicks(2.5));
  EXPECT_TRUE(ShowsBox(
      raise.screen, edition_c::kRaiseMarkerBox, kMagenta,
      {{"RAISE", 7, 3, kMagenta}, {"MARKER", 3, 12, kMagenta}, {"$IOO", 9, 21, kMagenta}}));
  EXPECT_EQ(Figures(raise.screen),
            (std::array<std::string, 4>{"  100", "    1", "    0", "  200"}));
  EXPECT_TRUE(BoxRemoved(s.screen(), edition_c::kRaiseMarkerBox));
  EXPECT_EQ(s.state().slot_credits, 100);
  EXPECT_EQ(s.state().marker, 200);
}

// Automatic play charges all its coins at once, so the credits may fall to 0 or below
// before the marker is raised: the box shows the figures after the raise, and the spin
// goes on.
TEST(EditionCMarker, AutomaticPlayRaisesTheMarkerWhenTheCreditsRunOut) {
  const struct {
    int credits;  // at the loop top of the automatic spin, before its three coins
    bool raised;
  } cases[] = {{4, false}, {3, true}, {2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("credits " + std::to_string(c.credits));
    EditionC s;
    s.machine.ForceStops({1, 1, 1, 1, 1, 1});
    int polls = 0;
    s.machine.on_poll = [&] {
      ++polls;
      if (polls == 2) s.game.state.slot_credits = static_cast<Number>(c.credits);
      if (polls == 3) s.machine.TypeAt(s.machine.now(), "s");
    };
    // AUTOMODE on, three coins spin at once; the loop top after them repeats three coins.
    EXPECT_FALSE(s.Run({"a", kEnter, kEnter, kEnter}));
    EXPECT_EQ(TonesOf(s.machine, 100).size(), 2 * 15u);  // both spins ran
    const int after = c.credits - 3 + (c.raised ? 100 : 0);
    EXPECT_EQ(s.state().slot_credits, after);
    EXPECT_EQ(s.state().marker, c.raised ? 200 : 100);
    EXPECT_EQ(s.state().plays, 6);
    // The pauses: the opening, then each spin's three reel stops and its 0.7 s.
    const auto& pauses = s.machine.pauses;
    ASSERT_EQ(pauses.size(), 1u + 4 + (c.raised ? 1 : 0) + 4);
    if (c.raised) {
      const PauseShot& raise = pauses[5];
      EXPECT_EQ(raise.ticks, PauseTicks(2.5));
      EXPECT_TRUE(ShowsBox(
          raise.screen, edition_c::kRaiseMarkerBox, kMagenta,
          {{"RAISE", 7, 3, kMagenta}, {"MARKER", 3, 12, kMagenta}, {"$IOO", 9, 21, kMagenta}}));
      EXPECT_EQ(Figures(raise.screen), (std::array<std::string, 4>{FormatNumber("#####", after),
                                                                   "    6", "    0", "  200"}));
    }
    EXPECT_TRUE(BoxRemoved(s.screen(), edition_c::kRaiseMarkerBox));
    EXPECT_EQ(Figures(s.screen())[0], FormatNumber("#####", after));
  }
}

// Wins up to 100 are shown in the WIN box and counted up with tones; larger ones are paid
// by the cashier with the melody.
TEST(EditionCWin, SmallWinsCountUpInTheWinBox) {
  const struct {
    std::vector<int> stops;
    int win;
  } cases[] = {{{6, 1, 1}, 2}, {{6, 3, 1}, 5}};
  for (const auto& c : cases) {
    EditionC s;
    s.machine.ForceStops(c.stops);
    EXPECT_FALSE(s.Run({" "}));
    const auto& pauses = s.machine.pauses;
    // Opening, three reel stops, the win tone's pause, the count-up, PAID.
    ASSERT_EQ(pauses.size(), 1u + 3 + 1 + c.win + 1) << "win " << c.win;
    const PauseShot& shown = pauses[4];
    EXPECT_EQ(shown.ticks, PauseTicks(0.6));
    EXPECT_EQ(shown.screen.Pixel(10 + 14, 150 + 4), kMagenta);  // the W of WIN
    EXPECT_EQ(shown.screen.Pixel(9, 149), kWhite);
    EXPECT_EQ(ReadText(shown.screen, 20, 6, 3), (c.win < 10 ? "  " : " ") + std::to_string(c.win));
    EXPECT_EQ(ReadText(pauses[4 + c.win].screen, 20, 6, 3), "  0");
    EXPECT_EQ(Figures(pauses[4 + c.win].screen)[0], "  " + std::to_string(99 + c.win));
    EXPECT_TRUE(
        ShowsBox(pauses.back().screen, edition_c::kWinBox, kWhite, {{"PAID", 22, 4, kMagenta}}));
    EXPECT_EQ(pauses.back().ticks, PauseTicks(0.5));
    EXPECT_TRUE(BoxRemoved(s.screen(), edition_c::kWinBox));
    ASSERT_EQ(TonesOf(s.machine, 20 * c.win + 860).size(), 1u) << "win " << c.win;
    EXPECT_EQ(TonesOf(s.machine, 800).size(), static_cast<std::size_t>(c.win));
    EXPECT_EQ(s.state().slot_credits, 99 + c.win);
    EXPECT_EQ(s.state().payoffs, c.win);
    EXPECT_EQ(s.state().win_coins, 0);
  }
}

TEST(EditionCWin, NoWinPausesAndShowsNothing) {
  EditionC s;
  s.machine.ForceStops({1, 1, 1});
  EXPECT_FALSE(s.Run({" "}));
  EXPECT_EQ(s.machine.pauses.back().ticks, PauseTicks(0.7));
  EXPECT_TRUE(BoxRemoved(s.screen(), edition_c::kWinBox));
}

TEST(EditionCWin, BigWinIsPaidByTheCashier) {
  EditionC s;
  s.machine.ForceStops({7, 1, 2});  // three bars on the centre line: 150
  EXPECT_FALSE(s.Run({" "}));
  const auto& pauses = s.machine.pauses;
  ASSERT_EQ(pauses.size(), 1u + 3 + 2);
  EXPECT_EQ(pauses[4].ticks, PauseTicks(2));
  EXPECT_EQ(ReadText(pauses[4].screen, 19, 3, 15), "PAID BY CASHIER");
  EXPECT_EQ(pauses[4].screen.Pixel(10, 143), kBlack);
  EXPECT_EQ(pauses[4].screen.Pixel(9, 142), kWhite);
  EXPECT_EQ(Figures(pauses[4].screen)[0], "   99");
  EXPECT_EQ(pauses[5].ticks, PauseTicks(4));
  EXPECT_EQ(Figures(pauses[5].screen)[0], "  249");
  EXPECT_EQ(Figures(pauses[5].screen)[2], "  150");
  EXPECT_TRUE(BoxRemoved(s.screen(), edition_c::kBigWinBox));
  // The melody and no win tone, no count-up.
  EXPECT_EQ(TonesOf(s.machine, 20 * 150 + 860).size(), 0u);
  EXPECT_EQ(TonesOf(s.machine, 800).size(), 3u);  // the melody's own
  EXPECT_EQ(TonesOf(s.machine, 760).size(), 1u);
  EXPECT_EQ(s.state().slot_credits, 249);
  EXPECT_EQ(s.state().win_coins, 0);
}

// --- the cashier menu -----------------------------------------------------------------

// The colour of a menu entry's "<".
int EntryColour(const Screen& screen, int item) {
  const int y = 150 + 11 + 7 * (item - 1);
  return screen.Pixel(10 + 5 + 2, y);
}

int Highlighted(const Screen& screen) {
  int found = 0;
  for (int item = 1; item <= 4; ++item) {
    if (EntryColour(screen, item) == kWhite) found = found == 0 ? item : -1;
  }
  return found;
}

TEST(EditionCCashier, MenuShowsItsEntriesWithTheSelectedOneWhite) {
  EditionC s;
  EXPECT_FALSE(s.Run({"C"}));
  EXPECT_TRUE(ShowsBox(s.screen(), edition_c::kCashierMenuBox, kMagenta,
                       {{"CASHIER", 5, 2, kMagenta},
                        {"<M>ARKER", 5, 11, kWhite},
                        {"<P>LAY", 5, 18, kCyan},
                        {"<N>EW", 5, 25, kCyan},
                        {"<Q>UIT", 5, 32, kCyan}}));
}

TEST(EditionCCashier, KeysMoveTheSelectionAndAct) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
    int item;   // cashier_item afterwards
    int shown;  // the entry shown white, 0 when the menu is closed
    bool in_menu;
  } cases[] = {
      {"down", {"C", Key::Down}, 2, 2, true},
      {"down wraps", {"C", Key::Down, Key::Down, Key::Down, Key::Down}, 1, 1, true},
      {"up wraps", {"C", Key::Up}, 4, 4, true},
      {"H moves up", {"C", "H"}, 4, 4, true},
      {"other keys redraw", {"C", Key::Down, "x"}, 2, 2, true},
      {"C restarts the menu", {"C", Key::Down, "C"}, 2, 2, true},
      {"P selects PLAY", {"C", Key::Up, "P"}, 2, 0, false},
      {"p selects PLAY", {"C", "p"}, 2, 0, false},
      {"Enter acts", {"C", Key::Down, kEnter}, 2, 0, false},
      {"M pays the marker", {"C", "m"}, 1, 0, false},
  };
  for (const auto& c : cases) {
    EditionC t;
    for (const auto& k : c.keys) t.machine.Answer(k);
    EXPECT_FALSE(t.Run()) << c.name;
    EXPECT_EQ(edition_c::StateOf(t.game).cashier_item, c.item) << c.name;
    if (c.in_menu) {
      EXPECT_EQ(Highlighted(t.screen()), c.shown) << c.name;
    } else {
      EXPECT_EQ(CoinText(t.screen()), "INSERT COINS") << c.name;
      EXPECT_TRUE(BoxRemoved(t.screen(), edition_c::kCashierMenuBox)) << c.name;
    }
    // Every key in the menu clicks, except C, which opens it afresh.
    const auto clicks = TonesOf(t.machine, 800);
    EXPECT_EQ(clicks.size(), std::count_if(c.keys.begin() + 1, c.keys.end(),
                                           [](const std::string& k) { return k != "C"; }))
        << c.name;
    for (const auto& click : clicks) EXPECT_EQ(click.ticks, 0.5);
  }
}

// One step pays $100 of the marker when the credits cover it, else all the credits.
TEST(EditionCCashier, MarkerPaysOneStep) {
  const struct {
    int marker, credits, steps, marker_after, credits_after;
  } cases[] = {
      {100, 250, 1, 0, 150}, {100, 250, 2, -100, 50}, {300, 120, 1, 180, 0}, {100, 100, 1, 0, 0},
      {0, 50, 1, -100, -50}, {50, 50, 1, -50, -50},  // equal amounts take the $100 step
  };
  for (const auto& c : cases) {
    EditionC s;
    s.machine.on_key_wait = [&] {
      if (s.state().plays == 0 && s.state().marker == 100 && s.state().slot_credits == 100) {
        s.game.state.marker = static_cast<Number>(c.marker);
        s.game.state.slot_credits = static_cast<Number>(c.credits);
        s.game.state.plays = 1;  // only once
      }
    };
    for (int i = 0; i < c.steps; ++i) {
      s.machine.Answer("C");
      s.machine.Answer("M");
    }
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(s.state().marker, c.marker_after) << c.marker << "/" << c.credits;
    EXPECT_EQ(s.state().slot_credits, c.credits_after) << c.marker << "/" << c.credits;
    EXPECT_EQ(Figures(s.screen())[3], FormatNumber("#####", c.marker_after));
    EXPECT_EQ(Figures(s.screen())[0], FormatNumber("#####", c.credits_after));
  }
}

TEST(EditionCCashier, QuitAndQEndTheProgramWithABlackBox) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
    Rect black;
  } cases[] = {
      {"QUIT by arrows",
       {"C", Key::Down, Key::Down, Key::Down, kEnter},
       edition_c::kCashierMenuBox},
      {"QUIT by up arrow", {"C", Key::Up, kEnter}, edition_c::kCashierMenuBox},
      {"Q in the menu", {"C", "q"}, edition_c::kCashierMenuBox},
      // In the coin entry the lamp viewport is the current one.
      {"Q in the coin entry", {"Q"}, edition_c::kLampViewport},
  };
  for (const auto& c : cases) {
    EditionC s;
    for (const auto& k : c.keys) s.machine.Answer(k);
    EXPECT_TRUE(s.Run()) << c.name;
    EXPECT_TRUE(s.machine.shut_down()) << c.name;
    EXPECT_TRUE(AllPixels(s.screen(), c.black, kBlack)) << c.name;
  }
}

TEST(EditionCCashier, NewRestoresThePictureAndTheAccount) {
  // After a play with a win, NEW: the opening again, the account at 100/100/0/0, the reels as the
  // picture has them, and the next menu on NEW.
  EditionC t;
  t.machine.ForceStops({6, 3, 1});
  for (const auto& k :
       {std::string(kEnter), std::string(" "), std::string("C"), std::string(Key::Down),
        std::string(Key::Down), std::string(kEnter), std::string("C")}) {
    t.machine.Answer(k);
  }
  EXPECT_FALSE(t.Run());
  const auto& pauses = t.machine.pauses;
  ASSERT_GE(pauses.size(), 2u);
  const PauseShot& opening = pauses.back();
  EXPECT_EQ(opening.ticks, PauseTicks(2.5));
  EXPECT_TRUE(
      ShowsBox(opening.screen, edition_c::kOpeningBox, kMagenta,
               {{"$IOO", 11, 4, kWhite}, {"MARKER", 5, 12, kWhite}, {"OK", 16, 20, kWhite}}));
  // The fresh picture took the reels and the figures away.
  EXPECT_TRUE(AllPixels(opening.screen, {102, 54, 202, 130}, kCyan));
  EXPECT_TRUE(AllPixels(opening.screen, {24, 56, 63, 63}, kCyan));
  EXPECT_EQ(t.state().slot_credits, 100);
  EXPECT_EQ(t.state().marker, 100);
  EXPECT_EQ(t.state().plays, 0);
  EXPECT_EQ(t.state().payoffs, 0);
  EXPECT_EQ(edition_c::StateOf(t.game).cashier_item, 3);
  EXPECT_EQ(Highlighted(t.screen()), 3);
}

// Automatic play keeps its value through the menu: after PLAY it starts at the loop top.
TEST(EditionCCashier, AutomodeSurvivesTheMenu) {
  EditionC s;
  s.machine.ForceStops({1, 1, 1, 1, 1, 1});
  int polls = 0;
  s.machine.on_poll = [&] {
    if (++polls == 4) s.machine.TypeAt(s.machine.now(), "s");
  };
  EXPECT_FALSE(s.Run({kEnter, "a", "C", "p"}));
  // One coin charged before C stays charged and is not played; then automatic play
  // repeats last_coins (1) at the loop tops after the menu (polls 2 and 3).
  EXPECT_EQ(TonesOf(s.machine, 100).size(), 2 * 15u);
  EXPECT_EQ(s.state().plays, 3);
}

// NEW while AUTOMODE is on: the fresh picture takes the label away, and automatic play
// goes on from the new account without it.
TEST(EditionCCashier, NewKeepsAutomaticPlayWithoutItsLabel) {
  EditionC s;
  s.machine.ForceStops({1, 1, 1, 1, 1, 1});
  bool label_in_menu = false;
  int waits = 0;
  s.machine.on_key_wait = [&] {
    if (++waits == 4) {  // in the menu, before N
      label_in_menu =
          ShowsBox(s.screen(), edition_c::kAutomodeBox, kMagenta, {{"AUTOMODE", 5, 3, kMagenta}});
    }
  };
  int polls = 0;
  s.machine.on_poll = [&] {
    if (++polls == 4) s.machine.TypeAt(s.machine.now(), "s");
  };
  EXPECT_FALSE(s.Run({kEnter, "a", "C", "N"}));
  EXPECT_TRUE(label_in_menu);
  const auto& pauses = s.machine.pauses;
  // The opening, the opening after NEW, then two automatic spins (polls 2 and 3) of four
  // pauses each.
  ASSERT_EQ(pauses.size(), 2u + 2 * 4);
  EXPECT_EQ(pauses[1].ticks, PauseTicks(2.5));
  for (std::size_t i = 1; i < pauses.size(); ++i) {
    EXPECT_TRUE(BoxRemoved(pauses[i].screen, edition_c::kAutomodeBox)) << "pause " << i;
  }
  EXPECT_EQ(TonesOf(s.machine, 100).size(), 2 * 15u);
  // The new account played the repeated coin twice.
  EXPECT_EQ(s.state().plays, 2);
  EXPECT_EQ(s.state().slot_credits, 98);
  EXPECT_EQ(s.state().marker, 100);
  EXPECT_EQ(s.state().automode, 0);
  EXPECT_EQ(CoinText(s.screen()), "INSERT COINS");
}

// The picture is read again for NEW: gone, or no longer a whole screen, it stops the
// program with a report naming the file, before the opening is shown again.
TEST(EditionCCashier, NewStopsWhenThePictureIsGoneOrUnusable) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;  // what the file holds by then; none: removed
    const char* fault;
  } cases[] = {
      {"removed", {}, "cannot be opened (No such file or directory)"},
      {"no picture", {253, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x00}, "is too short for the screen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TemporaryFile picture{PlainCabinetPicture() + "-new-" + c.name};
    std::filesystem::copy_file(PlainCabinetPicture(), picture.path,
                               std::filesystem::copy_options::overwrite_existing);
    EditionC s;
    edition_c::StateOf(s.game).cabinet_picture = picture.path;
    int waits = 0;
    s.machine.on_key_wait = [&] {
      if (++waits != 2) return;  // in the menu, before N
      std::filesystem::remove(picture.path);
      if (!c.bytes.empty()) {
        std::ofstream(picture.path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
      }
    };
    try {
      s.Run({"C", "N"});
      ADD_FAILURE() << "NEW went on without its picture";
    } catch (const ProgramError& error) {
      // In the player's words, naming the file and no routine of the program.
      const std::string report = error.what();
      EXPECT_EQ(report.rfind("the picture \"" + picture.path + "\" " + c.fault, 0), 0u) << report;
    }
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(s.machine.pauses.size(), 1u);  // the opening of the start only
  }
}

}  // namespace
}  // namespace slots::scenario
