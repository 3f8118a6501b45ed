// The information pages and the farewell of editions A and B, run through whole programs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario.h"

namespace slots::scenario {
namespace {

// The column is not stored: information pages are checked at column 5 and the farewell at column
// 18. Spaces in the text count, since they are compared like any other character.
struct Line {
  int row;
  std::string text;
};
using Page = std::vector<Line>;

const Page kPage1 = {{19, "   The Casino offers various services to assist you"},
                     {20, "so that your SLOT machine play will be enjoyable."},
                     {21, "You can hit C to contact the cashier so that you"},
                     {22, "may set up your personal casino account, increase "},
                     {23, "your credit limit, settle your account, etc,"}};
const Page kPage2 = {{19, "   During play <ENTER> will insert coins for you,"},
                     {20, "and the <SPACEBAR> will start the SLOT spinning."},
                     {21, "One to three coins may be played each spin, the"},
                     {22, "first activates the center line, then second the"},
                     {23, "top line, and the third the bottom line."}};
// Row 23 has no line and must therefore be blank. Row 24 lies below the rows ExpectPage reads in
// full, so only its own text is checked there.
const Page kLastPageA = {{20, "   The SLOT will start automatically whenever"},
                         {21, "            three coins are inserted,"},
                         {22, "             or the spacebar touched."},
                         {24, "               GOOD LUCK - HAVE FUN "}};
// Row 19 is left out, so it must be blank although the page before wrote on it.
const Page kAutomodePageB = {{20, "   You can activate the AUTOMODE by touching "},
                             {21, "   A, and deactivate it by touching S."},
                             {22, "   When the number of coins has been selected"},
                             {23, "   that number will play automatically."}};
// Differs from edition A's last page only in the final line, which is on row 23 here and on row 24
// there.
const Page kLastPageB = {{20, "   The SLOT will start automatically whenever"},
                         {21, "            three coins are inserted,"},
                         {22, "             or the spacebar touched."},
                         {23, "               GOOD LUCK - HAVE FUN "}};

// The page's lines at column 5 in `colour`, and nothing else on rows 19 to 23 of the page
// area (columns 5 to 55): every page starts on a cleared panel.
void ExpectPage(const Screen& shot, const Page& page, int colour) {
  constexpr int kWidth = 51;
  for (int row = 19; row <= 23; ++row) {
    // Starts as blanks, so a row without a line, or the space after a short one, must be empty on
    // the screen. A text longer than 51 characters would lengthen the string and could not match.
    std::string expected(kWidth, ' ');
    for (const Line& line : page) {
      if (line.row == row) expected.replace(0, line.text.size(), line.text);
    }
    EXPECT_EQ(ReadText(shot, row, 5, kWidth), expected) << "row " << row;
  }
  // The full-row comparison takes no colour, so the lines are checked again in `colour`; this pass
  // also covers a line on row 24.
  for (const Line& line : page) EXPECT_TRUE(ShowsText(shot, line.row, 5, line.text, colour));
}

TEST(Information, EditionAShowsThreePagesInABoxThenTheServiceMenu) {
  Scenario s(EditionId::A);
  const bool ended = s.Run({"C", "i"});
  // Fatal if it fails, because the later checks make sense only for a run that got as far as the
  // service menu.
  ASSERT_EQ(WaitingIn(s, ended), Waiting::ServiceMenu);
  EXPECT_EQ(HighlightedEntry(s, 4), 2);
  // A pause keeps the screen as it stood at that moment, so pages can be examined after the run
  // has replaced them. Entry 0 belongs to the opening; the three pages are entries 1 to 3.
  const auto& pauses = s.machine.pauses;
  // The opening, then 10, 10 and 5 seconds.
  ASSERT_EQ(s.machine.PauseTicksSeen(), (std::vector<int>{64, 182, 182, 91}));
  // The tick counts follow from about 18.2 ticks a second: 10 seconds give 182 and 5 give 91.
  ExpectPage(pauses[1].screen, kPage1, 4);
  ExpectPage(pauses[2].screen, kPage2, 4);
  ExpectPage(pauses[3].screen, kLastPageA, 4);
  // The black box (26,250)-(444,334) with its brown frame, over the brown panel.
  for (int p = 1; p <= 3; ++p) {
    EXPECT_TRUE(AllPixels(pauses[p].screen, {26, 250, 444, 251}, 0));
    // The row just above the frame is still in the panel's colour, so the box does not reach
    // beyond its frame.
    EXPECT_TRUE(AllPixels(pauses[p].screen, {24, 248, 446, 248}, 6));
    // Its frame; the last page's row 24 (x 32..319) prints over the bottom side.
    for (const Rect& frame :
         {Rect{25, 249, 445, 249}, Rect{25, 249, 25, 335}, Rect{445, 249, 445, 335},
          Rect{25, 335, 31, 335}, Rect{320, 335, 445, 335}}) {
      // The bottom side is tested in two pieces around the text: 36 characters of 8 pixels from x
      // = 32 end at 319, and row 24 reaches down to y = 335, the frame's own line.
      EXPECT_TRUE(AllPixels(pauses[p].screen, frame, 6));
    }
  }
}

TEST(Information, EditionBShowsFourPagesOnTheClearedPanel) {
  Scenario s(EditionId::B);
  // Reaches the pages with the arrow and Enter where the edition A test types "i"; both end with
  // entry 2 highlighted.
  const bool ended = s.Run({"C", Key::Down, kEnter});
  ASSERT_EQ(WaitingIn(s, ended), Waiting::ServiceMenu);
  EXPECT_EQ(HighlightedEntry(s, 4), 2);
  const auto& pauses = s.machine.pauses;
  // 8, 8, 8 and 5 seconds; edition B's opening does not pause.
  ASSERT_EQ(s.machine.PauseTicksSeen(), (std::vector<int>{146, 146, 146, 91}));
  // With no pause in the opening, the pages start at entry 0. Eight seconds are 145.6 ticks,
  // rounded to 146.
  ExpectPage(pauses[0].screen, kPage1, 1);
  ExpectPage(pauses[1].screen, kPage2, 1);
  ExpectPage(pauses[2].screen, kAutomodePageB, 1);
  ExpectPage(pauses[3].screen, kLastPageB, 1);
  for (const auto& p : pauses) {
    // The strip runs on to x = 500, past where edition A has the right side of its frame, so a
    // frame like that one would break the black.
    EXPECT_TRUE(AllPixels(p.screen, {26, 250, 500, 251}, 0));  // no box
  }
}

TEST(Information, WithAutomaticPlayOnShowsAllPagesAndKeepsItOn) {
  Scenario s(EditionId::A);
  const bool ended = s.Run({"a", "C", "i"});
  ASSERT_EQ(WaitingIn(s, ended), Waiting::ServiceMenu);
  // The same number of pauses as without automatic play: the opening and three pages.
  EXPECT_EQ(s.machine.PauseTicksSeen().size(), 4u);
  EXPECT_EQ(s.state().automode, 1);
  // The indicator shows below the hint box, which covers its top.
  EXPECT_TRUE(ShowsText(s.screen(), 24, 35, " AUTOMODE ", 4, 4));
}

// --- the farewell -----------------------------------------------------------------------

const Page kFarewell = {{21, "   THANK YOU FOR PLAYING"},
                        {22, "  AND WHEN YOU ARE IN THE"},
                        {23, "  AREA TRY THE SLOT AGAIN"}};

TEST(EndPlay, EditionAPrintsTheFarewellInThePanelsColourThenBlacksOut) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int colour;
  };
  const std::vector<Case> cases = {
      {"automatic play off: brown", {"C", "e"}, 6},
      {"automatic play on: red", {"a", "C", "E"}, 4},
      {"by arrows", {"C", Key::Up, kEnter}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s(EditionId::A);
    // The keys are queued here, before Run is called without arguments.
    for (const auto& key : c.keys) s.machine.Answer(key);
    ASSERT_TRUE(s.Run());
    EXPECT_TRUE(s.machine.shut_down());
    // The farewell is entry 1, after the opening; 3 seconds are 54.6 ticks, rounded to 55. A
    // failure stops the test before that entry is used.
    ASSERT_EQ(s.machine.PauseTicksSeen(), (std::vector<int>{64, 55}));  // 3 seconds
    // Taken from the pause because by the end of the run the screen is black, as the last check
    // requires.
    const Screen& shot = s.machine.pauses[1].screen;
    for (const Line& line : kFarewell)
      EXPECT_TRUE(ShowsText(shot, line.row, 18, line.text, c.colour));
    EXPECT_TRUE(AllPixels(shot, {130, 270, 356, 279}, 0));  // the black box
    // The frame stays 6 even in the case where the text is 4, so only the text follows automatic
    // play.
    EXPECT_TRUE(AllPixels(shot, {129, 269, 357, 269}, 6));  // its brown frame
    EXPECT_TRUE(AllPixels(s.screen(), {0, 0, 639, 349}, 0));
  }
}

TEST(EndPlay, EditionBPrintsTheFarewellOnTheClearedPanelThenBlacksOut) {
  Scenario s(EditionId::B);
  // Automatic play is on here, yet the text is expected in 1, the colour of this edition's
  // information pages.
  ASSERT_TRUE(s.Run({"a", "C", "e"}));
  EXPECT_TRUE(s.machine.shut_down());
  ASSERT_EQ(s.machine.PauseTicksSeen(), std::vector<int>{55});
  const Screen& shot = s.machine.pauses[0].screen;
  for (const Line& line : kFarewell) EXPECT_TRUE(ShowsText(shot, line.row, 18, line.text, 1));
  // The strip ends at y = 278, just above row 21, whose cells begin at 20 * 14 = 280.
  EXPECT_TRUE(AllPixels(shot, {26, 250, 500, 278}, 0));  // no box
  EXPECT_TRUE(AllPixels(s.screen(), {0, 0, 719, 347}, 0));
}

}  // namespace
}  // namespace slots::scenario
