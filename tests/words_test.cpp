// The words a screen reader says: whole programs of each edition on the scripted machine,
// with what the player hears from the start through coins, spins, wins, AUTOMODE, the menus,
// the information pages and the end; and the composer's rules on a small screen of its own.

#include "platform/words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario.h"

namespace slots::scenario {
namespace {

// --- whole programs ---------------------------------------------------------------------

// One scenario: the keys answering the program's waits, the stops forced on its spins, and
// everything said after the start's words, in order.
struct Heard {
  const char* what;
  std::vector<std::string> keys;
  std::vector<int> stops;
  std::vector<std::string> said;
};

void ExpectHeard(EditionId id, const std::vector<std::string>& start,
                 const std::vector<Heard>& table) {
  for (const Heard& h : table) {
    SCOPED_TRACE(std::string("edition ") + "ABC"[static_cast<int>(id)] + ", " + h.what);
    Scenario s(id);
    s.machine.ForceStops(h.stops);
    s.Run(h.keys);
    std::vector<std::string> expected = start;
    expected.insert(expected.end(), h.said.begin(), h.said.end());
    EXPECT_EQ(s.machine.spoken(), expected);
  }
}

const std::vector<std::string> kCoin = {"CREDITS $99. PLAYS 1. ONE PLAYED"};

TEST(Words, EditionASaysWhatItsScreenPrints) {
  // The opening box is read during its pause, before the account is open; the figures come
  // with the first wait for a key.
  const std::vector<std::string> start = {
      "A QUIRVEL PROGRAM. YOU HAVE $100 CREDIT THE CASHIER HAS YOUR MARKER. C. CASHIER",
      "CREDITS $100. PLAYS 0. PAYOFFS 0. MARKER $100. INSERT COINS"};
  // The menus' entries are read with their keys after them; the hint of the keys is read the
  // first time a menu opens, not each time.
  const std::string menu =
      "CASINO SERVICE. Account, key A. Information, key I. Play, key P. End Play, key E. "
      "Highlighted: Account, key A";
  const std::string hint = ". Use arrows + Enter or first letter to select";
  ExpectHeard(
      EditionId::A, start,
      {
          {"the start", {}, {}, {}},
          {"a coin", {kEnter}, {}, kCoin},
          {"a spin without a win", {kEnter, " "}, {1, 1, 1}, {kCoin[0], "INSERT COINS"}},
          {"a win, read as the tone sounds and once paid",
           {kEnter, " "},
           {6, 3, 1},
           {kCoin[0], "WINNER 5", "WINNER PAID. CREDITS $104. PAYOFFS 5", "INSERT COINS"}},
          {"a spin by the space bar alone: its coin is said before its win",
           {" "},
           {6, 3, 1},
           {kCoin[0], "WINNER 5", "WINNER PAID. CREDITS $104. PAYOFFS 5", "INSERT COINS"}},
          {"AUTOMODE on and off", {"A", "S"}, {}, {"AUTOMODE", "AUTOMODE off"}},
          {"the service menu, its highlight moved",
           {"C", Key::Down, Key::Down, Key::Up},
           {},
           {menu + hint, "Information, key I", "Play, key P", "Information, key I"}},
          {"back to play from the menu", {"C", "P"}, {}, {menu + hint, "INSERT COINS"}},
          {"the cashier menu",
           {"C", "A", Key::Down},
           {},
           {menu + hint,
            "CASHIER. Incr. Credit, key I. Settle, key S. New Account, key N. Play, key P. Pay "
            "Marker, key M. Highlighted: Incr. Credit, key I",
            "Settle, key S"}},
          {"the cashier's message",
           {"C", "A", "I"},
           {},
           {menu + hint,
            "CASHIER. Incr. Credit, key I. Settle, key S. New Account, key N. Play, key P. Pay "
            "Marker, key M. Highlighted: Incr. Credit, key I",
            "YOU HAVE AN EXCELLENT CREDIT HISTORY - YOUR SLOT WILL BE LOADED WITH $100 - AND "
            "YOUR MARKER INCREASED. GOOD LUCK",
            "CREDITS $200. MARKER $200. " + menu}},
          {"the information pages",
           {"C", "I"},
           {},
           {menu + hint,
            "The Casino offers various services to assist you so that your SLOT machine play "
            "will be enjoyable. You can hit C to contact the cashier so that you may set up "
            "your personal casino account, increase your credit limit, settle your account, "
            "etc,",
            "During play ENTER will insert coins for you, and the SPACEBAR will start the "
            "SLOT spinning. One to three coins may be played each spin, the first activates the "
            "center line, then second the top line, and the third the bottom line.",
            "The SLOT will start automatically whenever three coins are inserted, or the "
            "spacebar touched. GOOD LUCK - HAVE FUN",
            "CASINO SERVICE. Account, key A. Information, key I. Play, key P. End Play, key E. "
            "Highlighted: Information, key I"}},
          {"the end",
           {"C", "E"},
           {},
           {menu + hint, "THANK YOU FOR PLAYING AND WHEN YOU ARE IN THE AREA TRY THE SLOT AGAIN"}},
      });
}

TEST(Words, EditionBSaysWhatItsScreenPrints) {
  // The opening box is erased at once, unread: it is read first at the first wait.
  const std::vector<std::string> start = {
      "YOU HAVE $100 CREDIT THE CASHIER HAS YOUR MARKER. A QUIRVEL PROGRAM. CREDITS $100. "
      "PLAYS 0. PAYOFFS 0. MARKER $100. INSERT COINS. C. CASHIER"};
  // The highlighted entry is starred, not coloured, on the monochrome screen.
  const std::string menu =
      "CASINO SERVICE. Account, key A. Information, key I. Play, key P. End Play, key E. "
      "Highlighted: Account, key A";
  ExpectHeard(
      EditionId::B, start,
      {
          {"the start", {}, {}, {}},
          {"a coin", {kEnter}, {}, kCoin},
          {"a spin without a win", {kEnter, " "}, {1, 1, 1}, {kCoin[0], "INSERT COINS"}},
          {"a win",
           {kEnter, " "},
           {6, 3, 1},
           {kCoin[0], "WINNER 5", "WINNER PAID. CREDITS $104. PAYOFFS 5", "INSERT COINS"}},
          {"AUTOMODE on and off", {"A", "S"}, {}, {"AUTOMODE", "AUTOMODE off"}},
          {"the service menu, its highlight moved",
           {"C", Key::Down, Key::Down, Key::Up},
           {},
           {menu, "Information, key I", "Play, key P", "Information, key I"}},
          {"the cashier menu and the settlement",
           {"C", "A", Key::Down, "S"},
           {},
           {menu,
            "CASHIER. Incr. Credit, key I. Settle, key S. New Account, key N. Play, key P. Marker "
            "Pay, key M. Highlighted: Incr. Credit, key I",
            "Settle, key S",
            "YOUR SLOT CREDITS ARE $100 YOUR MARKER AMOUNTS TO $100 YOUR WINNINGS HAVE PAID YOUR "
            "MARKER IF YOU WANT WE CAN START A NEW ONE.",
            menu}},
          {"the third information page, its own",
           {"C", "I"},
           {},
           {menu,
            "The Casino offers various services to assist you so that your SLOT machine play "
            "will be enjoyable. You can hit C to contact the cashier so that you may set up "
            "your personal casino account, increase your credit limit, settle your account, "
            "etc,",
            "During play ENTER will insert coins for you, and the SPACEBAR will start the "
            "SLOT spinning. One to three coins may be played each spin, the first activates the "
            "center line, then second the top line, and the third the bottom line.",
            "You can activate the AUTOMODE by touching A, and deactivate it by touching S. When "
            "the number of coins has been selected that number will play automatically.",
            "The SLOT will start automatically whenever three coins are inserted, or the "
            "spacebar touched. GOOD LUCK - HAVE FUN",
            "CASINO SERVICE. Account, key A. Information, key I. Play, key P. End Play, key E. "
            "Highlighted: Information, key I"}},
          {"the end",
           {"C", "E"},
           {},
           {menu, "THANK YOU FOR PLAYING AND WHEN YOU ARE IN THE AREA TRY THE SLOT AGAIN"}},
      });
}

TEST(Words, EditionCSaysWhatItsScreenAndPictureShow) {
  // The figures are read with the captions the cabinet picture shows above them, and the
  // captions only with them; the label font's "$IOO" reads as the figure it shows.
  const std::vector<std::string> start = {"$100 MARKER OK",
                                          "CREDITS 100. PLAYS 0. PAID 0. MARKER 100. INSERT COINS"};
  const std::string menu =
      "CASHIER. MARKER, key M. PLAY, key P. NEW, key N. QUIT, key Q. Highlighted: MARKER, key M";
  const std::string coin = "CREDITS 99. PLAYS 1. 1 COIN";
  ExpectHeard(EditionId::C, start,
              {
                  {"the start", {}, {}, {}},
                  {"a coin", {kEnter}, {}, {coin}},
                  {"a spin without a win", {kEnter, " "}, {1, 1, 1}, {coin, "INSERT COINS"}},
                  // The count-up's last figure, erased with the box, was never on screen long
                  // enough to read.
                  {"a win",
                   {kEnter, " "},
                   {6, 3, 1},
                   {coin, "WIN 5", "CREDITS 104. PAID 5. PAID", "INSERT COINS"}},
                  {"a big win, paid by the cashier",
                   {kEnter, " "},
                   {7, 1, 2},
                   {coin, "PAID BY CASHIER", "CREDITS 249. PAID 150", "INSERT COINS"}},
                  {"AUTOMODE on and off", {"A", "S"}, {}, {"AUTOMODE", "AUTOMODE off"}},
                  {"the cashier menu, its highlight moved",
                   {"C", Key::Down, Key::Down, Key::Up},
                   {},
                   {menu, "PLAY, key P", "NEW, key N", "PLAY, key P"}},
                  // The menu's box goes and the coin box is drawn afresh.
                  {"back to play from the menu", {"C", "P"}, {}, {menu, "INSERT COINS"}},
                  {"the marker paid", {"C", "M"}, {}, {menu, "CREDITS 0. MARKER 0. INSERT COINS"}},
                  {"the end, by QUIT", {"C", "Q"}, {}, {menu}},
              });
}

TEST(Words, AutomaticPlayIsHeardUntilItIsSwitchedOff) {
  // AUTOMODE on, one coin and a spin; S is pressed during the second automatic spin, so the
  // third pass of the play loop reads it and the coin entry comes back.
  const struct {
    EditionId id;
    std::vector<std::string> said;  // after the start's words
  } table[] = {
      {EditionId::A,
       {"AUTOMODE", "CREDITS $99. PLAYS 1. ONE PLAYED", "CREDITS $98. PLAYS 2",
        "AUTOMODE off. INSERT COINS"}},
      {EditionId::C,
       {"AUTOMODE", "CREDITS 99. PLAYS 1. 1 COIN", "CREDITS 98. PLAYS 2",
        "AUTOMODE off. INSERT COINS"}},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(std::string("edition ") + "ABC"[static_cast<int>(t.id)]);
    Scenario s(t.id);
    s.machine.ForceStops({1, 1, 1, 1, 1, 1});
    s.machine.TypeBeforePoll(3, {"S"});
    EXPECT_FALSE(s.Run({"A", kEnter, " "}));
    const std::vector<std::string>& spoken = s.machine.spoken();
    ASSERT_GE(spoken.size(), t.said.size());
    EXPECT_EQ(std::vector<std::string>(spoken.end() - static_cast<std::ptrdiff_t>(t.said.size()),
                                       spoken.end()),
              t.said);
  }
}

// --- the composer on a screen of its own ------------------------------------------------

TEST(Words, ReadableTextIsWhatAReaderShouldGet) {
  const struct {
    std::string printed;
    std::string read;
  } cases[] = {
      {"  INSERT COINS  ", "INSERT COINS"},
      {" CREDITS$    100", "CREDITS $100"},  // a money panel row: label, then the figure
      {" YOUR BALANCE IS              $     7", "YOUR BALANCE IS $7"},
      {std::string(10, static_cast<char>(219)), ""},  // the AUTOMODE indicator put out
      {"A\x01"
       "B\xFF"
       "C",
       "A B C"},
      {"  1  COIN   ", "1 COIN"},
  };
  for (const auto& c : cases) EXPECT_EQ(Readable(c.printed), c.read) << '"' << c.printed << '"';
}

TEST(Words, KeysAreSaidAfterTheirEntriesWithoutBrackets) {
  const struct {
    std::string line;
    std::string read;
  } cases[] = {
      {"<A> Account", "Account, key A"},
      {"<A>ccount", "Account, key A"},
      {"<M>ARKER", "MARKER, key M"},
      {"<I>ncr. Credit", "Incr. Credit, key I"},
      {"Use arrows + <Enter>", "Use arrows + Enter"},
      {"During play <ENTER> will insert coins", "During play ENTER will insert coins"},
      {"1 < 2 > 0", "1 < 2 > 0"},  // not brackets round a word
      {"<>", "<>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Unbracketed(c.line), c.read) << '"' << c.line << '"';
}

// A screen of edition A's profile with its words, on which a test prints.
struct Printed {
  Printed() {
    screen.OpenScreen(ProfileId::A);
    screen.set_erase_observer([this](const Rect& rect, bool done) {
      done ? words.AfterErase(rect) : words.BeforeErase(rect);
    });
  }
  void Print(int row, int col, std::string_view text, int colour = 7) {
    screen.SetTextColour(colour);
    screen.MoveCursor(row, col);
    screen.PrintText(text);
  }
  void Menu(int highlighted) {
    Print(10, 5, "MENU");
    for (int i = 1; i <= 4; ++i) Print(10 + i, 5, "entry " + std::to_string(i), 4);
    Print(10 + highlighted, 5, "entry " + std::to_string(highlighted), 2);
  }
  Screen screen;
  Words words{screen};
};

TEST(Words, ReadsWhatChangedOnceInReadingOrder) {
  Printed p;
  p.Print(5, 40, "RIGHT");
  p.Print(5, 2, "LEFT");
  p.Print(2, 10, "TOP");
  p.Print(3, 10, "UNDER IT");  // stacked and overlapping: one block
  EXPECT_EQ(p.words.Compose(), "TOP UNDER IT. LEFT. RIGHT");
  EXPECT_EQ(p.words.Compose(), "");  // nothing changed
  p.Print(5, 2, "LEFT");             // printed again as it was
  EXPECT_EQ(p.words.Compose(), "");
  p.Print(5, 40, "RIGHT!");
  EXPECT_EQ(p.words.Compose(), "RIGHT!");
}

TEST(Words, AMenuIsReadWholeThenOnlyItsNewHighlight) {
  Printed p;
  p.Menu(1);
  EXPECT_EQ(p.words.Compose(), "MENU. entry 1. entry 2. entry 3. entry 4. Highlighted: entry 1");
  p.Menu(3);
  EXPECT_EQ(p.words.Compose(), "entry 3");
  p.Menu(3);  // drawn again as it was
  EXPECT_EQ(p.words.Compose(), "");
}

TEST(Words, TextErasedBeforeItWasReadIsReadFirst) {
  Printed p;
  p.Print(1, 1, "SHOWN");
  EXPECT_EQ(p.words.Compose(), "SHOWN");
  p.Print(20, 10, "GONE SOON");
  p.screen.FillBox(0, 266, 639, 279, 0);  // row 20 painted over
  p.Print(22, 10, "NEXT");
  EXPECT_EQ(p.words.Compose(), "GONE SOON. NEXT");
  // Read, erased and printed again as it was: the player saw it drawn afresh.
  p.screen.FillBox(0, 294, 639, 307, 0);
  p.Print(22, 10, "NEXT");
  EXPECT_EQ(p.words.Compose(), "NEXT");
}

TEST(Words, ACaptionIsReadOnlyWithItsFigure) {
  Printed p;
  p.screen.NoteCaption({0, 0, 200, 30}, " CREDITS");
  p.Print(2, 2, " CREDITS        ");
  p.Print(5, 2, "CREDITS");  // the same word elsewhere is no caption
  EXPECT_EQ(p.words.Compose(), "CREDITS");
  p.Print(2, 10, "$   100");
  EXPECT_EQ(p.words.Compose(), "CREDITS $100");
}

TEST(Words, AReadOncePlaceIsReadTheFirstTimeOnly) {
  Printed p;
  p.screen.NoteReadOnce({0, 0, 639, 60});
  p.Print(2, 2, "HINT");
  p.Print(20, 2, "OTHER");
  EXPECT_EQ(p.words.Compose(), "HINT. OTHER");
  p.screen.FillBox(0, 0, 639, 479, 0);
  p.Print(2, 2, "HINT");
  p.Print(20, 2, "OTHER");
  EXPECT_EQ(p.words.Compose(), "OTHER");
  p.Print(2, 2, "HINT!");  // what the place shows changed
  EXPECT_EQ(p.words.Compose(), "HINT!");
}

TEST(Words, UpdatesOfAPlaceCarryItsNumber) {
  Printed p;
  p.Print(2, 2, "CREDITS $100");
  p.Print(20, 2, "NEW");
  const std::vector<Words::Part> first = p.words.ComposeParts();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].place, 0u);  // nothing was read there before
  p.Print(2, 2, "CREDITS  $99");
  p.Print(2, 2, "CREDITS  $99");
  const std::vector<Words::Part> second = p.words.ComposeParts();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].text, "CREDITS $99");
  EXPECT_NE(second[0].place, 0u);
  p.Print(2, 2, "CREDITS  $98");
  const std::vector<Words::Part> third = p.words.ComposeParts();
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(third[0].place, second[0].place);
  EXPECT_EQ(p.words.ReadAll(), "CREDITS $98. NEW");
}

TEST(Words, NotedWordsLastWhileTheirPixelsDo) {
  Printed p;
  p.screen.FillBox(100, 100, 120, 110, 3);
  p.screen.NoteWords({100, 100, 120, 110}, "LABEL", 3);
  EXPECT_EQ(p.words.Compose(), "LABEL");
  p.screen.PlotPoint(110, 105, 5);  // drawn over
  p.words.Note("a note");
  EXPECT_EQ(p.words.Compose(), "a note");
  EXPECT_TRUE(p.screen.ShownText().empty());
}

}  // namespace
}  // namespace slots::scenario
