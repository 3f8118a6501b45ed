// The casino service menu and the cashier menu, driven through whole programs of editions
// A and B: start-up, every choice by letter and by arrows, the keys' odd cases, the
// selections kept between visits, C and Q in the menus.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario.h"

namespace slots::scenario {
namespace {

class BothEditions : public ::testing::TestWithParam<EditionId> {
 protected:
  // This edition's row of a table of what editions A and B show.
  template <typename Expected>
  static const Expected& ForEdition(const Expected (&table)[2]) {
    return table[static_cast<int>(GetParam())];
  }
};

std::string EditionName(const ::testing::TestParamInfo<EditionId>& info) {
  return info.param == EditionId::A ? "A" : "B";
}

// A text the screen shows pixel for pixel as printed at (row, col) in `colour`.
struct Shown {
  int row;
  int col;
  std::string text;
  int colour;
};
// A rectangle all of one colour.
struct Filled {
  Rect rect;
  int colour;
};

void ExpectShown(const Screen& screen, const std::vector<Shown>& texts) {
  for (const Shown& t : texts) EXPECT_TRUE(ShowsText(screen, t.row, t.col, t.text, t.colour));
}
void ExpectFilled(const Screen& screen, const std::vector<Filled>& areas) {
  for (const Filled& a : areas) EXPECT_TRUE(AllPixels(screen, a.rect, a.colour));
}

// --- start-up ---------------------------------------------------------------------------

TEST_P(BothEditions, StartsWithTheOpeningAccountAndWaitsForCoins) {
  const struct {
    std::vector<int> pauses;
    std::vector<Shown> texts;
  } expected[] = {
      {{64},  // the opening's 3.5 s
       {{21, 32, "  INSERT COINS  ", 4}, {11, 13, "   $100", 4}}},
      {{}, {{21, 35, "INSERT COINS", 1}}},
  };
  const auto& e = ForEdition(expected);
  Scenario s(GetParam());
  const bool ended = s.Run();
  EXPECT_EQ(WaitingIn(s, ended), Waiting::CoinEntry);
  const GameState& st = s.state();
  EXPECT_EQ(st.slot_credits, 100);
  EXPECT_EQ(st.marker, 100);
  EXPECT_EQ(st.plays, 0);
  EXPECT_EQ(st.payoffs, 0);
  EXPECT_EQ(st.automode, 0);
  EXPECT_EQ(st.service_choice, 1);
  EXPECT_EQ(st.cashier_choice, 1);
  EXPECT_EQ(s.machine.PauseTicksSeen(), e.pauses);
  ExpectShown(s.screen(), e.texts);
}

// --- how the menus look -----------------------------------------------------------------

TEST_P(BothEditions, ServiceMenuShowsHeadingEntriesAndHighlight) {
  const struct {
    std::vector<Shown> texts;
    std::vector<Filled> areas;
  } expected[] = {
      {{{19, 5, "CASINO SERVICE", 6},
        {20, 5, "<A> Account", 2},
        {21, 5, "<I> Information", 4},
        {22, 5, "<P> Play", 4},
        {23, 5, "<E> End Play", 4},
        // The hint box: black with a brown frame, its three lines in brown.
        {21, 23, " Use arrows + <Enter> ", 6},
        {22, 23, "           or         ", 6},
        {23, 23, "first letter to select", 6}},
       {{{172, 277, 355, 279}, 0},
        {{356, 276, 400, 324}, 6},
        // The menu box is black left of the texts.
        {{26, 250, 31, 326}, 0}}},
      {{{19, 5, " CASINO SERVICE", 1},
        {20, 5, "* <A>ccount     ", 1},
        {21, 5, "  <I>nformation ", 1},
        {22, 5, "  <P>lay        ", 1},
        {23, 5, "  <E>nd Play    ", 1}},
       // A lit frame round (30,250)-(190,325), and no hint box beside it.
       {{{29, 249, 191, 249}, 1},
        {{29, 326, 191, 326}, 1},
        {{191, 249, 191, 326}, 1},
        {{192, 250, 500, 338}, 0}}},
  };
  const auto& e = ForEdition(expected);
  Scenario s(GetParam());
  const bool ended = s.Run({"C"});
  ASSERT_EQ(WaitingIn(s, ended), Waiting::ServiceMenu);
  ExpectShown(s.screen(), e.texts);
  ExpectFilled(s.screen(), e.areas);
}

TEST_P(BothEditions, CashierMenuShowsHeadingEntriesAndHighlight) {
  const struct {
    std::vector<Shown> texts;
    std::vector<Filled> areas;
  } expected[] = {
      {{{19, 5, "CASHIER", 6},
        {20, 5, "<I> Incr. Credit", 2},
        {21, 5, "<S> Settle", 4},
        {22, 5, "<N> New Account", 4},
        {23, 5, "<P> Play", 4},
        {24, 5, "<M> Pay Marker", 4},
        {21, 23, " Use arrows + <Enter> ", 6},
        {23, 23, "first letter to select", 6}},
       // The black box (26,250)-(164,334), framed brown like the panel around it; the last
       // entry's row (x 32..151) prints over the bottom side.
       {{{26, 250, 164, 251}, 0},
        {{25, 249, 165, 249}, 6},
        {{25, 249, 25, 335}, 6},
        {{165, 249, 165, 335}, 6},
        {{25, 335, 31, 335}, 6},
        {{152, 335, 165, 335}, 6}}},
      {{{19, 5, "CASHIER", 1},
        {20, 5, "*<I>ncr. Credit ", 1},
        {21, 5, " <S>ettle       ", 1},
        {22, 5, " <N>ew Account  ", 1},
        {23, 5, " <P>lay         ", 1},
        {24, 5, " <M>arker Pay  ", 1}},
       {{{29, 336, 191, 336}, 1}}},  // the frame's lower edge
  };
  const auto& e = ForEdition(expected);
  Scenario s(GetParam());
  const bool ended = s.Run({"C", "A"});
  ASSERT_EQ(WaitingIn(s, ended), Waiting::CashierMenu);
  ExpectShown(s.screen(), e.texts);
  ExpectFilled(s.screen(), e.areas);
}

// --- every choice, by letter and by arrows ----------------------------------------------

enum class Path { Capital, Small, Down, Up };

struct Choice {
  const char* name;
  bool in_cashier;  // an entry of the cashier menu (reached with C, A)
  int entry;
  char letter;
  Waiting after;
  Number credits;  // after two coins charged before C (98 credits, 100 marker, 2 plays)
  Number marker;
  Number plays;
};

const Choice kChoices[] = {
    {"Account", false, 1, 'A', Waiting::CashierMenu, 98, 100, 2},
    {"Information", false, 2, 'I', Waiting::ServiceMenu, 98, 100, 2},
    {"Play", false, 3, 'P', Waiting::CoinEntry, 98, 100, 2},
    {"EndPlay", false, 4, 'E', Waiting::Ended, 98, 100, 2},
    {"IncrCredit", true, 1, 'I', Waiting::ServiceMenu, 198, 200, 2},
    {"Settle", true, 2, 'S', Waiting::ServiceMenu, 98, 100, 2},
    {"NewAccount", true, 3, 'N', Waiting::CoinEntry, 100, 100, 0},
    {"CashierPlay", true, 4, 'P', Waiting::CoinEntry, 98, 100, 2},
    {"PayMarker", true, 5, 'M', Waiting::CoinEntry, 0, 2, 2},
};

// The keys that choose `c` along `path`; the arrow paths go once round the whole list
// first, so they wrap around.
std::vector<std::string> KeysFor(const Choice& c, Path path) {
  std::vector<std::string> keys = {kEnter, kEnter, "C"};
  if (c.in_cashier) keys.push_back("a");
  const int entries = c.in_cashier ? 5 : 4;
  switch (path) {
    case Path::Capital:
      keys.emplace_back(1, c.letter);
      break;
    case Path::Small:
      keys.emplace_back(1, static_cast<char>(c.letter - 'A' + 'a'));
      break;
    case Path::Down:
      for (int i = 0; i < entries + c.entry - 1; ++i) keys.push_back(Key::Down);
      keys.push_back(kEnter);
      break;
    case Path::Up:
      for (int i = 0; i < entries + (entries + 1 - c.entry) % entries; ++i) {
        keys.push_back(Key::Up);
      }
      keys.push_back(kEnter);
      break;
  }
  return keys;
}

TEST_P(BothEditions, EveryChoiceReachesItsTargetByLetterAndByArrows) {
  for (const Choice& c : kChoices) {
    for (Path path : {Path::Capital, Path::Small, Path::Down, Path::Up}) {
      SCOPED_TRACE(std::string(c.name) + " by path " + std::to_string(static_cast<int>(path)));
      Scenario s(GetParam());
      for (const auto& key : KeysFor(c, path)) s.machine.Answer(key);
      const bool ended = s.Run();
      const GameState& st = s.state();
      EXPECT_EQ(WaitingIn(s, ended), c.after);
      EXPECT_EQ(st.slot_credits, c.credits);
      EXPECT_EQ(st.marker, c.marker);
      EXPECT_EQ(st.plays, c.plays);
      EXPECT_EQ(st.service_choice, c.in_cashier ? 1 : c.entry);
      EXPECT_EQ(st.cashier_choice, c.in_cashier ? c.entry : 1);
      EXPECT_EQ(st.auto_credit_call, 0);
      EXPECT_EQ(s.machine.shut_down(), ended);
      if (c.after == Waiting::ServiceMenu) {
        EXPECT_EQ(HighlightedEntry(s, 4), st.service_choice);
      }
      if (c.after == Waiting::CashierMenu) {
        EXPECT_EQ(HighlightedEntry(s, 5), st.cashier_choice);
      }
      if (c.after == Waiting::CoinEntry) {
        EXPECT_EQ(st.coins_played, 0);
      }
    }
  }
}

TEST_P(BothEditions, CashierOperationsShowTheirResultsOnTheMoneyPanel) {
  // Pay Marker leaves 0 credits; the next coin takes them to -1 and the credit increase
  // that follows returns to the coin entry.
  const struct {
    std::vector<Shown> panel;  // credits and marker
    int coin_col;              // of the coin message on row 21
    std::string one_played;
  } expected[] = {
      {{{11, 13, "    $99", 4}, {17, 13, "   $100", 4}}, 32, "   ONE PLAYED   "},
      {{{11, 13, "   $99", 1}, {17, 13, "  $100", 1}}, 35, " ONE PLAYED "},
  };
  const auto& e = ForEdition(expected);
  Scenario s(GetParam());
  const bool ended = s.Run({"C", "a", "m", kEnter});
  ASSERT_EQ(WaitingIn(s, ended), Waiting::CoinEntry);
  EXPECT_EQ(s.state().slot_credits, 99);
  EXPECT_EQ(s.state().marker, 100);
  EXPECT_EQ(s.state().plays, 1);
  ExpectShown(s.screen(), e.panel);
  EXPECT_EQ(ReadText(s.screen(), 21, e.coin_col, static_cast<int>(e.one_played.size())),
            e.one_played);
}

TEST_P(BothEditions, SettleShowsTheBalanceThenTheServiceMenu) {
  const struct {
    int colour;
    std::string balance;
    std::string check;
  } expected[] = {
      {6, " YOUR BALANCE IS             ", "      WE WILL ACCEPT YOUR CHECK. "},
      {1, " YOUR BALANCE IS                     ", "      WE WILL ACCEPT YOUR CHECK.     "},
  };
  const auto& e = ForEdition(expected);
  Scenario s(GetParam());
  const bool ended = s.Run({kEnter, kEnter, "C", "a", "s"});
  ASSERT_EQ(WaitingIn(s, ended), Waiting::ServiceMenu);
  const auto& pauses = s.machine.pauses;
  ASSERT_FALSE(pauses.empty());
  EXPECT_EQ(pauses.back().ticks, 91);  // 5 seconds
  const Screen& shot = pauses.back().screen;
  EXPECT_TRUE(
      ShowsText(shot, 20, 5, std::string(" YOUR SLOT CREDITS ARE       ") + "     $98", e.colour));
  EXPECT_TRUE(
      ShowsText(shot, 21, 5, std::string(" YOUR MARKER AMOUNTS TO      ") + "    $100", e.colour));
  EXPECT_TRUE(ShowsText(shot, 22, 5, e.balance + "      $2", e.colour));
  EXPECT_TRUE(ShowsText(shot, 23, 5, e.check, e.colour));
}

// --- the keys' odd cases ----------------------------------------------------------------

struct KeyCase {
  const char* name;
  std::vector<std::string> keys;
  Waiting after;
  int highlighted;  // in the menu shown at the end; 0 when none is shown
  int service_choice;
  int cashier_choice;
};

TEST_P(BothEditions, MenuKeysMoveWrapAndChoose) {
  const std::string up = Key::Up, down = Key::Down;
  const std::vector<KeyCase> cases = {
      {"first visit highlights Account", {"C"}, Waiting::ServiceMenu, 1, 1, 1},
      {"four downs come back round", {"C", down, down, down, down}, Waiting::ServiceMenu, 1, 1, 1},
      {"up on the first entry wraps to End Play", {"C", up}, Waiting::ServiceMenu, 4, 4, 1},
      {"up on the first cashier entry wraps to Pay Marker",
       {"C", "A", up},
       Waiting::CashierMenu,
       5,
       1,
       5},
      {"five downs come back round in the cashier menu",
       {"C", "A", down, down, down, down, down},
       Waiting::CashierMenu,
       1,
       1,
       1},
      {"H moves up like the up arrow", {"C", "H"}, Waiting::ServiceMenu, 4, 4, 1},
      {"H twice", {"C", "H", "H"}, Waiting::ServiceMenu, 3, 3, 1},
      {"small h is only a key", {"C", "h"}, Waiting::ServiceMenu, 1, 1, 1},
      {"H in the cashier menu", {"C", "A", "H"}, Waiting::CashierMenu, 5, 1, 5},
      {"P chooses Play", {"C", "P"}, Waiting::CoinEntry, 0, 3, 1},
      {"p chooses Play", {"C", "p"}, Waiting::CoinEntry, 0, 3, 1},
      {"Information, then Play", {"C", "i", "p"}, Waiting::CoinEntry, 0, 3, 1},
      {"P chooses the cashier's Play", {"C", "A", "P"}, Waiting::CoinEntry, 0, 1, 4},
      {"S only redraws the service menu", {"C", down, "S"}, Waiting::ServiceMenu, 2, 2, 1},
      {"left and right do nothing",
       {"C", Key::Left, Key::Right, "x"},
       Waiting::ServiceMenu,
       1,
       1,
       1},
      {"C in the service menu starts it afresh", {"C", down, "C"}, Waiting::ServiceMenu, 2, 2, 1},
      {"C in the cashier menu opens the service menu",
       {"C", "A", down, "C"},
       Waiting::ServiceMenu,
       1,
       1,
       2},
  };
  for (const KeyCase& k : cases) {
    SCOPED_TRACE(k.name);
    Scenario s(GetParam());
    for (const auto& key : k.keys) s.machine.Answer(key);
    const bool ended = s.Run();
    EXPECT_EQ(WaitingIn(s, ended), k.after);
    if (k.after == Waiting::ServiceMenu) {
      EXPECT_EQ(HighlightedEntry(s, 4), k.highlighted);
    }
    if (k.after == Waiting::CashierMenu) {
      EXPECT_EQ(HighlightedEntry(s, 5), k.highlighted);
    }
    EXPECT_EQ(s.state().service_choice, k.service_choice);
    EXPECT_EQ(s.state().cashier_choice, k.cashier_choice);
  }
}

TEST_P(BothEditions, CInTheCashierMenuRedrawsTheWholeServiceMenu) {
  const struct {
    int panel_colour;
    std::vector<Filled> areas;
    std::vector<Shown> texts;
  } expected[] = {
      // Edition A: brown below the service box, and the hint box.
      {6, {{{26, 335, 156, 335}, 6}}, {{21, 23, " Use arrows + <Enter> ", 6}}},
      {0, {}, {}},
  };
  const auto& e = ForEdition(expected);
  Scenario s(GetParam());
  const bool ended = s.Run({"C", "A", "C"});
  ASSERT_EQ(WaitingIn(s, ended), Waiting::ServiceMenu);
  // The cashier's fifth entry is gone with the cleared panel below the service menu's box.
  const Profile& p = s.screen().profile();
  EXPECT_TRUE(AllPixels(s.screen(), {4 * p.cell_w, 328, 18 * p.cell_w - 1, 335}, e.panel_colour));
  ExpectFilled(s.screen(), e.areas);
  ExpectShown(s.screen(), e.texts);
}

// --- selections kept between visits -----------------------------------------------------

struct KeptCase {
  const char* name;
  std::vector<std::string> keys;
  Waiting after;
  int highlighted;
};

TEST_P(BothEditions, MenusOpenOnTheEntryChosenLast) {
  const std::string down = Key::Down;
  const std::vector<KeptCase> cases = {
      {"after Settle the service menu highlights Account",
       {"C", "a", "s"},
       Waiting::ServiceMenu,
       1},
      {"and the cashier menu Settle", {"C", "a", "s", "a"}, Waiting::CashierMenu, 2},
      {"after Information it highlights Information", {"C", "i"}, Waiting::ServiceMenu, 2},
      {"after Play, Play", {"C", "i", "p", "C"}, Waiting::ServiceMenu, 3},
      {"a New Account keeps the cashier's selection",
       {"C", "a", down, down, kEnter, "C", "a"},
       Waiting::CashierMenu,
       3},
      {"an arrow's move is kept without a choice",
       {"C", "a", down, "C", down, down, "a"},
       Waiting::CashierMenu,
       2},
      {"after Incr. Credit the service menu highlights Account, the cashier Incr. Credit",
       {"C", "a", "M", "C", "a", "i", "a"},
       Waiting::CashierMenu,
       1},
  };
  for (const KeptCase& k : cases) {
    SCOPED_TRACE(k.name);
    Scenario s(GetParam());
    for (const auto& key : k.keys) s.machine.Answer(key);
    const bool ended = s.Run();
    ASSERT_EQ(WaitingIn(s, ended), k.after);
    EXPECT_EQ(HighlightedEntry(s, k.after == Waiting::ServiceMenu ? 4 : 5), k.highlighted);
  }
}

TEST_P(BothEditions, NewAccountPrintsInTheColourTheCashierMenuLeft) {
  // The cashier menu's last print is its fifth entry: green when Pay Marker was
  // highlighted as the key was pressed, red otherwise. New Account sets no colour.
  const struct {
    int colour;
    int colour_after_marker;  // when Pay Marker was highlighted
  } expected[] = {{4, 2}, {1, 1}};
  const auto& e = ForEdition(expected);
  for (const bool marker_highlighted : {false, true}) {
    SCOPED_TRACE(marker_highlighted ? "Pay Marker highlighted" : "Pay Marker not highlighted");
    Scenario s(GetParam());
    if (marker_highlighted) {
      for (const char* key : {"C", "a", "m"}) s.machine.Answer(key);
    }
    for (const char* key : {"C", "a", "n"}) s.machine.Answer(key);
    s.Run();
    const PauseShot& shot = s.machine.pauses.back();
    EXPECT_EQ(shot.ticks, 64);
    EXPECT_TRUE(ShowsText(shot.screen, 21, 5, " SETTLE YOUR OLD ACCOUNT WITH THE   ",
                          marker_highlighted ? e.colour_after_marker : e.colour));
  }
}

// --- Q ----------------------------------------------------------------------------------

TEST_P(BothEditions, QEndsTheProgramAtOnceFromCoinEntryAndBothMenus) {
  struct QuitCase {
    const char* name;
    std::vector<std::string> keys;
    Rect viewport;  // the viewport in force as Q is pressed
  };
  const struct {
    std::vector<int> pauses;  // no farewell: the only pause is the opening's
    bool clears_viewport;     // or leaves the screen as it was
  } expected[] = {{{64}, true}, {{}, false}};
  const auto& e = ForEdition(expected);
  const std::vector<QuitCase> cases = {
      {"coin entry", {"q"}, {244, 278, 379, 295}},
      {"coin entry, capital", {"Q"}, {244, 278, 379, 295}},
      {"service menu", {"C", "Q"}, {26, 250, 156, 326}},
      {"service menu, small", {"C", "q"}, {26, 250, 156, 326}},
      {"cashier menu", {"C", "A", "q"}, {26, 250, 444, 334}},
      {"cashier menu, capital", {"C", "A", "Q"}, {26, 250, 444, 334}},
  };
  for (const QuitCase& q : cases) {
    SCOPED_TRACE(q.name);
    Scenario s(GetParam());
    for (const auto& key : q.keys) s.machine.Answer(key);
    EXPECT_TRUE(s.Run());
    EXPECT_TRUE(s.machine.shut_down());
    EXPECT_EQ(s.machine.PauseTicksSeen(), e.pauses);
    EXPECT_NE(ReadText(s.screen(), 21, 18, 24), "   THANK YOU FOR PLAYING");
    // Edition A's viewport in force is black; edition B's panel still shows what it showed.
    const Rect looked_at = e.clears_viewport ? q.viewport : Rect{26, 250, 444, 334};
    const ::testing::AssertionResult black = AllPixels(s.screen(), looked_at, 0);
    EXPECT_EQ(static_cast<bool>(black), e.clears_viewport) << black.message();
  }
}

// --- coins inserted before C ------------------------------------------------------------

TEST_P(BothEditions, CoinsInsertedBeforeCStayChargedAndAreNotPlayed) {
  const struct {
    std::vector<Shown> texts;
    std::vector<Filled> areas;
  } expected[] = {
      {{{21, 32, "  INSERT COINS  ", 4}}, {{{244, 278, 379, 279}, 2}}},  // the green plate is back
      {{{21, 35, "INSERT COINS", 1}}, {}},
  };
  const auto& e = ForEdition(expected);
  Scenario s(GetParam());
  const bool ended = s.Run({kEnter, kEnter, "C", "p"});
  ASSERT_EQ(WaitingIn(s, ended), Waiting::CoinEntry);
  EXPECT_EQ(s.state().plays, 2);
  EXPECT_EQ(s.state().slot_credits, 98);
  EXPECT_EQ(s.state().coins_played, 0);
  EXPECT_EQ(s.state().last_coins, 0);
  ExpectShown(s.screen(), e.texts);
  ExpectFilled(s.screen(), e.areas);

  Scenario next(GetParam());
  const bool next_ended = next.Run({kEnter, kEnter, "C", "p", kEnter});
  EXPECT_EQ(next.state().plays, 3);
  EXPECT_EQ(next.state().coins_played, 1);
  EXPECT_EQ(WaitingIn(next, next_ended), Waiting::CoinEntry);
}

INSTANTIATE_TEST_SUITE_P(Menus, BothEditions, ::testing::Values(EditionId::A, EditionId::B),
                         EditionName);

}  // namespace
}  // namespace slots::scenario
