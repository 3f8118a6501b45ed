// Taps on the screen (the page on a touch screen): each legend the cabinet draws presses
// its key, each entry of an open menu chooses what its letter chooses, and nothing else
// presses anything. The places are found on the screen as the programs draw it, not taken
// from the tables under test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "casino/casino_values.h"
#include "casino/menus.h"
#include "edition_c/cashier.h"
#include "edition_c/layout.h"
#include "edition_c/state.h"
#include "tests/scenario.h"

namespace slots::scenario {
namespace {

std::string KeyOfTap(const Game& game, Point p) {
  return std::string(game.record.tap_key(game, p.x, p.y));
}

// The letter a label chooses: the one between < and >, as a small letter.
std::string LetterOf(const std::string& label) {
  const auto at = label.find('<');
  return std::string(1,
                     static_cast<char>(std::tolower(static_cast<unsigned char>(label.at(at + 1)))));
}

// A scenario played with taps only: at each wait for a key the next point is tapped and
// the key it presses is answered; a tap that presses nothing fails the test.
void PlayTaps(Scenario& s, std::deque<Point> taps) {
  s.machine.on_key_wait = [&s, taps]() mutable {
    if (taps.empty()) return;
    const Point p = taps.front();
    taps.pop_front();
    const std::string key = KeyOfTap(s.game, p);
    EXPECT_FALSE(key.empty()) << "a tap at (" << p.x << "," << p.y << ") pressed nothing";
    if (!key.empty()) s.machine.Answer(key);
  };
}

class CasinoTaps : public ::testing::TestWithParam<EditionId> {};

std::string EditionName(const ::testing::TestParamInfo<EditionId>& info) {
  return info.param == EditionId::A ? "A" : "B";
}

// The colour of the cashier's button and plate, by the edition's screen: red on edition A,
// lit (the monochrome screen's only colour besides black) on edition B.
constexpr int kCashierButtonColour[] = {4, 1};

// The cashier's button and plate: the pixels the cabinet draws for them in their colour,
// in its lower right corner, inside the cabinet's frame.
std::vector<Point> CashierButtonPixels(const Scenario& s) {
  const int colour = kCashierButtonColour[static_cast<int>(s.game.edition.profile)];
  std::vector<Point> pixels;
  for (int y = 280; y <= 335; ++y) {
    for (int x = 450; x < 700; ++x) {  // left of edition B's frame
      if (s.screen().Pixel(x, y) == colour) pixels.push_back({x, y});
    }
  }
  return pixels;
}

TEST_P(CasinoTaps, TheCashiersButtonAndPlatePressC) {
  Scenario s(GetParam());
  ASSERT_FALSE(s.Run());
  const auto pixels = CashierButtonPixels(s);
  ASSERT_GT(pixels.size(), 200u);
  for (const Point p : pixels) {
    ASSERT_EQ(KeyOfTap(s.game, p), "c") << "at (" << p.x << "," << p.y << ")";
  }
  // The reels, the money panel, the coin message and the lamps press nothing.
  for (const Point p : {Point{320, 170}, Point{110, 160}, Point{300, 300}, Point{200, 120}}) {
    EXPECT_EQ(KeyOfTap(s.game, p), "") << "at (" << p.x << "," << p.y << ")";
  }
}

// Where each entry of the menu on the screen is: the centre of its label's text, found by
// reading the rows below the heading.
std::map<std::string, Point> EntriesShown(const Scenario& s, int first, int count,
                                          const MenuLook& look) {
  std::map<std::string, Point> found;
  const Profile& p = s.screen().profile();
  for (int i = 0; i < count; ++i) {
    const std::string& label = s.game.tables.menu_labels[first + i];
    const int col = kMenuColumn + static_cast<int>(look.entry_prefix.size());
    for (int row = 1; row <= 25; ++row) {
      if (row * p.cell_h > s.screen().height()) break;
      if (ReadText(s.screen(), row, col, static_cast<int>(label.size())) == label) {
        found[label] = {(col - 1) * p.cell_w + static_cast<int>(label.size()) * p.cell_w / 2,
                        (row - 1) * p.cell_h + p.cell_h / 2};
      }
    }
  }
  return found;
}

TEST_P(CasinoTaps, EachEntryOfAnOpenMenuPressesItsLetter) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
    int first, count;
    bool cashier;
  } menus[] = {{"service menu", {"c"}, 1, 4, false}, {"cashier menu", {"c", "a"}, 5, 5, true}};
  for (const auto& m : menus) {
    SCOPED_TRACE(m.name);
    Scenario s(GetParam());
    for (const auto& k : m.keys) s.machine.Answer(k);
    std::map<std::string, Point> entries;
    std::map<std::string, std::string> pressed;
    std::string on_heading = "?";
    s.machine.on_key_wait = [&] {
      if (s.machine.answers_left() > 0) return;
      const MenuLook& look =
          m.cashier ? CasinoOf(s.game).menus.cashier : CasinoOf(s.game).menus.service;
      entries = EntriesShown(s, m.first, m.count, look);
      for (const auto& [label, at] : entries) pressed[label] = KeyOfTap(s.game, at);
      on_heading = KeyOfTap(s.game, {look.box.x1 + 20, (kMenuHeadingRow - 1) * 14 + 7});
    };
    ASSERT_FALSE(s.Run());
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(m.count));
    for (const auto& [label, key] : pressed) EXPECT_EQ(key, LetterOf(label)) << label;
    EXPECT_EQ(on_heading, "");
  }
}

TEST_P(CasinoTaps, MenuEntriesPressNothingWhileNoMenuWaits) {
  // The coin entry after a visit to the menus: where the entries stood is the service
  // panel again.
  Scenario s(GetParam());
  std::map<std::string, Point> entries;
  s.machine.on_key_wait = [&] {
    if (entries.empty()) entries = EntriesShown(s, 1, 4, CasinoOf(s.game).menus.service);
  };
  ASSERT_FALSE(s.Run({"c", "p"}));
  ASSERT_EQ(WaitingIn(s, false), Waiting::CoinEntry);
  ASSERT_EQ(entries.size(), 4u);
  for (const auto& [label, at] : entries) EXPECT_EQ(KeyOfTap(s.game, at), "") << label;
}

TEST_P(CasinoTaps, TapsAloneGoThroughBothMenusAndBackToPlay) {
  Scenario found(GetParam());
  std::vector<Point> plate;
  std::map<std::string, Point> service, cashier;
  found.machine.on_key_wait = [&] {
    const CasinoValues& e = CasinoOf(found.game);
    if (found.machine.answers_left() == 2) plate = CashierButtonPixels(found);
    if (found.machine.answers_left() == 1) service = EntriesShown(found, 1, 4, e.menus.service);
    if (found.machine.answers_left() == 0) cashier = EntriesShown(found, 5, 5, e.menus.cashier);
  };
  ASSERT_FALSE(found.Run({"c", "a"}));
  const std::string& account = found.game.tables.menu_labels[1];
  const std::string& play = found.game.tables.menu_labels[8];
  ASSERT_TRUE(!plate.empty() && service.contains(account) && cashier.contains(play));

  Scenario s(GetParam());
  PlayTaps(s, {plate.front(), service[account], cashier[play]});
  ASSERT_FALSE(s.Run());
  EXPECT_EQ(WaitingIn(s, false), Waiting::CoinEntry);
  EXPECT_EQ(s.state().service_choice, 1);
  EXPECT_EQ(s.state().cashier_choice, 4);
}

INSTANTIATE_TEST_SUITE_P(Taps, CasinoTaps, ::testing::Values(EditionId::A, EditionId::B),
                         EditionName);

// --- edition C ------------------------------------------------------------------------

// The white pixels of the key panel's caps (and the A/S row's stroke), by the panel's row,
// inside its white frame.
std::vector<std::vector<Point>> KeyCapPixels(const Screen& screen) {
  std::map<int, std::vector<Point>> by_row;
  for (int y = 146; y <= 190; ++y) {
    for (int x = 212; x <= 309; ++x) {
      if (screen.Pixel(x, y) == edition_c::kWhite) by_row[(y - 146) / 9].push_back({x, y});
    }
  }
  std::vector<std::vector<Point>> rows;
  for (auto& [row, pixels] : by_row) rows.push_back(std::move(pixels));
  return rows;
}

// Edition C on the cabinet picture the build draws, which holds the key panel.
struct EditionC : Scenario {
  EditionC() : Scenario(EditionId::C) {
    edition_c::StateOf(game).cabinet_picture = SLOTS_CABINET_PICTURE;
  }
};

TEST(EditionCTaps, EachKeyCapOfThePanelPressesItsKey) {
  EditionC s;
  ASSERT_FALSE(s.Run());
  const auto rows = KeyCapPixels(s.screen());
  ASSERT_EQ(rows.size(), 5u);  // ENTER, SPACE, A/S, C, Q
  const std::vector<std::vector<std::string>> keys = {{"\r"}, {" "}, {"a", "s"}, {"c"}, {"q"}};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& pixels = rows[r];
    for (const Point p : pixels) {
      const std::string key = KeyOfTap(s.game, p);
      EXPECT_TRUE(std::find(keys[r].begin(), keys[r].end(), key) != keys[r].end())
          << "row " << r << " at (" << p.x << "," << p.y << ") presses \"" << key << "\"";
    }
    // The leftmost cap's key first; on the A/S row the rightmost cap is S.
    const auto [left, right] = std::minmax_element(pixels.begin(), pixels.end(),
                                                   [](Point a, Point b) { return a.x < b.x; });
    EXPECT_EQ(KeyOfTap(s.game, *left), keys[r].front()) << "row " << r;
    EXPECT_EQ(KeyOfTap(s.game, *right), keys[r].back()) << "row " << r;
  }
  // The reels, the money panel and the chart press nothing.
  for (const Point p : {Point{150, 90}, Point{40, 70}, Point{260, 60}}) {
    EXPECT_EQ(KeyOfTap(s.game, p), "") << "at (" << p.x << "," << p.y << ")";
  }
}

// The entries of the cashier menu as drawn: the white or cyan pixels inside its box, by
// entry from the top.
std::vector<std::vector<Point>> MenuEntryPixels(const Screen& screen) {
  std::vector<std::vector<Point>> entries;
  int last_y = -10;
  const Rect& box = edition_c::kCashierMenuBox;
  for (int y = box.y1 + 8; y <= box.y2; ++y) {  // below the heading
    for (int x = box.x1; x <= box.x2; ++x) {
      const int c = screen.Pixel(x, y);
      if (c != edition_c::kWhite && c != edition_c::kCyan) continue;
      if (y > last_y + 1 && (entries.empty() || y != last_y)) entries.emplace_back();
      last_y = y;
      entries.back().push_back({x, y});
    }
  }
  return entries;
}

TEST(EditionCTaps, EachEntryOfTheCashierMenuPressesItsLetter) {
  EditionC s;
  std::vector<std::vector<Point>> entries;
  std::vector<std::vector<std::string>> pressed;
  s.machine.on_key_wait = [&] {
    if (s.machine.answers_left() > 0) return;
    entries = MenuEntryPixels(s.screen());
    for (const auto& entry : entries) {
      pressed.emplace_back();
      for (const Point p : entry) pressed.back().push_back(KeyOfTap(s.game, p));
    }
  };
  ASSERT_FALSE(s.Run({"c"}));
  ASSERT_EQ(entries.size(), 4u);  // MARKER, PLAY, NEW, QUIT
  const char* letters[] = {"m", "p", "n", "q"};
  for (std::size_t i = 0; i < pressed.size(); ++i) {
    for (const auto& key : pressed[i]) EXPECT_EQ(key, letters[i]) << "entry " << i + 1;
  }
  // The menu left (here by the end of the script), its place presses nothing.
  EXPECT_EQ(KeyOfTap(s.game, entries[1].front()), "");
}

TEST(EditionCTaps, TapsAlonePlayACoinAndGoThroughTheCashierMenu) {
  EditionC found;
  std::vector<std::vector<Point>> caps;
  std::vector<Point> menu;
  found.machine.on_key_wait = [&] {
    if (found.machine.answers_left() > 0) caps = KeyCapPixels(found.screen());
    if (found.machine.answers_left() == 0) menu = MenuEntryPixels(found.screen()).at(1);  // PLAY
  };
  ASSERT_FALSE(found.Run({"c"}));
  ASSERT_EQ(caps.size(), 5u);
  ASSERT_FALSE(menu.empty());

  EditionC s;
  PlayTaps(s, {caps[0].front(), caps[3].front(), menu.front()});
  ASSERT_FALSE(s.Run());
  EXPECT_EQ(s.state().coins_played, 0);  // the coin was charged, then the menu left play
  EXPECT_EQ(s.state().plays, 1);
  EXPECT_EQ(edition_c::StateOf(s.game).cashier_item, 2);
  EXPECT_EQ(ReadText(s.screen(), 22, 14, 12), "INSERT COINS");
}

}  // namespace
}  // namespace slots::scenario
