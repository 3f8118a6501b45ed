// The values and the records of editions A and B.

#include "casino/editions.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "casino/cabinet.h"
#include "casino/casino_values.h"
#include "casino/menus.h"
#include "casino/play_loop.h"
#include "casino/reels.h"
#include "casino/symbols.h"
#include "platform/error.h"

namespace slots {

namespace {

// Builds the two constant descriptions that the shared casino code runs on. MakeA and MakeB each
// fill a CasinoValues with colours, pixel boxes, texts and pauses, and CasinoEdition joins it to
// one set of routines common to both. That code reads the values back through CasinoOf, so a
// difference between A and B is usually a different value here and not a branch there. The tap
// areas are computed from the menu boxes, so the boxes have to be set first. EditionA and EditionB
// build their values once, on the first call, and hand out references to them.
constexpr char kBlock = static_cast<char>(219);

// The strips, reel 1 first, positions 1..19 each; the same on editions A and B.
constexpr std::array<std::array<int, 19>, 3> kStrips = {{
    {5, 1, 5, 1, 2, 6, 7, 4, 6, 5, 3, 7, 3, 6, 2, 3, 2, 3, 4},
    {4, 2, 4, 3, 5, 7, 3, 4, 5, 6, 2, 4, 6, 4, 3, 2, 4, 5, 4},
    {6, 3, 5, 4, 1, 5, 7, 1, 5, 3, 1, 3, 5, 3, 4, 5, 4, 5, 1},
}};
// The reel geometry (the rows the same on both), the symbols' colours, the strips and the
// melody.
void SetReels(ConstantValues& c, const std::array<int, 3>& reel_left,
              const std::array<int, 3>& reel_right, const std::array<int, 7>& colours) {
  // Tops and bottoms pair up by index: rows 30 pixels high with 10 between them, 110 to 140, 150
  // to 180 and 190 to 220. A change to one array needs the matching change in the other.
  c.row_top = {110, 150, 190};
  c.row_bottom = {140, 180, 220};
  c.reel_left = reel_left;
  c.reel_right = reel_right;
  c.symbol_colours = colours;
  // The array counts from 0 and the positions from 1, so reel 1, position 5 is kStrips[0][4],
  // symbol 2.
  c.strips = kStrips;
  c.melody = kBigWinMelody;
}

// Gives all the rows of a text block one column; the fourth Label field stays empty, so no line of
// the block brings its own value there.
std::vector<Label> Lines(int col, std::initializer_list<std::pair<int, const char*>> rows) {
  std::vector<Label> lines;
  for (const auto& [row, text] : rows) lines.push_back({row, col, text, {}});
  return lines;
}

// Both editions show this page and differ only in its pause, 10 on A and 8 on B; a change of
// wording reaches both.
std::vector<Label> InformationPage1() {
  return Lines(5, {{19, "   The Casino offers various services to assist you"},
                   {20, "so that your SLOT machine play will be enjoyable."},
                   {21, "You can hit C to contact the cashier so that you"},
                   {22, "may set up your personal casino account, increase "},
                   {23, "your credit limit, settle your account, etc,"}});
}
std::vector<Label> InformationPage2() {
  return Lines(5, {{19, "   During play <ENTER> will insert coins for you,"},
                   {20, "and the <SPACEBAR> will start the SLOT spinning."},
                   {21, "One to three coins may be played each spin, the"},
                   {22, "first activates the center line, then second the"},
                   {23, "top line, and the third the bottom line."}});
}
std::vector<Label> FarewellLines() {
  return Lines(18, {{21, "   THANK YOU FOR PLAYING"},
                    {22, "  AND WHEN YOU ARE IN THE"},
                    {23, "  AREA TRY THE SLOT AGAIN"}});
}

// The taps of a menu's entries: entry i's text row, across the menu box, presses the
// i-th of `letters` (a literal, which the areas point into).
std::vector<TapArea> MenuTaps(const MenuLook& look, int cell_height, std::string_view letters) {
  std::vector<TapArea> taps;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    // DrawEntries prints its entry i, counted from 1, on kMenuHeadingRow + i. Here i counts from
    // 0, and the added 1 brings the tap onto the same row.
    const int row = kMenuHeadingRow + 1 + static_cast<int>(i);
    // Text rows count from 1 and both pixel edges belong to the area. With 14 pixels a row, row 20
    // gives y 266 to 279 and row 21 starts at 280, so neighbours neither overlap nor leave a gap.
    taps.push_back({{look.box.x1, (row - 1) * cell_height, look.box.x2, row * cell_height - 1},
                    letters.substr(i, 1)});
  }
  return taps;
}

// The letters stand in the order of kServiceEntries and kCashierEntries; in another order a tap
// would choose a different entry from the one it touches. Small letters do, since ChooseEntry
// takes either case, and they avoid the capital P, whose code is also that of the down arrow.
constexpr std::string_view kServiceLetters = "aipe";
constexpr std::string_view kCashierLetters = "isnpm";
constexpr int kCellHeight = 14;  // editions A and B

void SetMenusA(CasinoValues& e) {
  e.menus.service = {.box = {26, 250, 156, 326},
                     .frame = 6,
                     .heading_colour = 6,
                     .entry_colour = 4,
                     .highlight_colour = 2};
  e.menus.cashier = {.box = {26, 250, 164, 334},
                     .frame = 6,
                     .heading_colour = 6,
                     .entry_colour = 4,
                     .highlight_colour = 2};
  // ChooseEntry selects this viewport after drawing the entries and before each wait for a key.
  // Only the cashier menu passes one; the service menu passes nullptr.
  e.menus.cashier_key_viewport = {26, 250, 444, 334};
  // Reads the left and right edges of the box set above, so it must follow that assignment.
  e.taps.service_menu = MenuTaps(e.menus.service, kCellHeight, kServiceLetters);
  // CasinoTapKey asks the open menu's areas before the cabinet's. The menu boxes end at x 164 at
  // most and the button starts at 474, so no point belongs to both.
  e.taps.cashier_menu = MenuTaps(e.menus.cashier, kCellHeight, kCashierLetters);
  // The cashier's button (its ring round 491,314) and its plate (516,305)-(595,324).
  e.taps.cabinet = {{{474, 296, 597, 331}, "c"}};
  // Drawn in list order: the wide box first, the narrower one over it. Text rows 21 to 23 cover y
  // 280 to 321, which fits inside 277 to 324.
  e.hint.boxes = {{{172, 277, 400, 324}, 6, 6}, {{172, 277, 355, 324}, 0, 6}};
  e.hint.texts = {{21, 23, " Use arrows + <Enter> ", 6},
                  {22, 23, "           or         ", {}},
                  {23, 23, "first letter to select", {}}};

  e.information.box = Box{{26, 250, 444, 334}, 0, 6};
  e.information.colour = 4;
  e.information.pages = {{.lines = InformationPage1(), .pause = 10},
                         {.lines = InformationPage2(), .pause = 10},
                         {.lines = Lines(5, {{20, "   The SLOT will start automatically whenever"},
                                             {21, "            three coins are inserted,"},
                                             {22, "             or the spacebar touched."},
                                             {24, "               GOOD LUCK - HAVE FUN "}}),
                          .pause = 5}};

  e.farewell.box = Box{{130, 270, 356, 330}, 0, 6};
  e.farewell.texts = FarewellLines();
  e.farewell.pause = 3;
  // The corners are inclusive: 640 by 350 pixels here, 720 by 348 on B.
  e.farewell.black = {{0, 0, 639, 349}, 0, 0};
  e.farewell.clears = true;
}

void SetMenusB(CasinoValues& e) {
  // DrawEntries prints the chosen entry twice at the same place, first with the blank prefix and
  // then with the star. Both prefixes are one character wide, so the label doesn't shift and the
  // star replaces the blank.
  e.menus.service = {.box = {30, 250, 190, 325},
                     .frame = 15,
                     .entry_colour = 2,
                     .highlight_colour = 15,
                     .entry_prefix = " ",
                     .highlight_prefix = "*"};
  e.menus.cashier = {.box = {30, 250, 190, 335},
                     .frame = 15,
                     .entry_colour = 1,
                     .highlight_colour = 15,
                     .entry_prefix = " ",
                     .highlight_prefix = "*"};
  e.menus.cashier_key_viewport = {26, 250, 444, 334};
  e.taps.service_menu = MenuTaps(e.menus.service, kCellHeight, kServiceLetters);
  e.taps.cashier_menu = MenuTaps(e.menus.cashier, kCellHeight, kCashierLetters);
  // The cashier's button (its rings round 545,314) and its plate (564,305)-(633,324).
  e.taps.cabinet = {{{528, 296, 636, 331}, "c"}};

  // B has four pages to A's three; the one on AUTOMODE is its own. SetMenusB sets no hint boxes or
  // texts, so ShowMenuHint has nothing to draw here.
  e.information.pages = {{.lines = InformationPage1(), .pause = 8},
                         {.lines = InformationPage2(), .pause = 8},
                         {.lines = Lines(5, {{20, "   You can activate the AUTOMODE by touching "},
                                             {21, "   A, and deactivate it by touching S."},
                                             {22, "   When the number of coins has been selected"},
                                             {23, "   that number will play automatically."}}),
                          .line_ends = true,
                          .pause = 8},
                         {.lines = Lines(5, {{20, "   The SLOT will start automatically whenever"},
                                             {21, "            three coins are inserted,"},
                                             {22, "             or the spacebar touched."},
                                             {23, "               GOOD LUCK - HAVE FUN "}}),
                          .pause = 5}};

  e.farewell.texts = FarewellLines();
  e.farewell.pause = 3;
  e.farewell.black = {{0, 0, 719, 347}, 0, 0};
  e.farewell.clears = false;
}

CasinoValues MakeA() {
  CasinoValues e;
  e.profile = ProfileId::A;
  e.window_title = "Slots A";
  e.service_title = "CASINO SERVICE";
  // The first four labels belong to the service menu, the last five to the cashier. The menus find
  // them by position, from 1 and from 5, so the order must match the entry tables in menus.cpp.
  e.menu_labels = {"<A> Account",     "<I> Information",  "<P> Play",
                   "<E> End Play",    "<I> Incr. Credit", "<S> Settle",
                   "<N> New Account", "<P> Play",         "<M> Pay Marker"};
  // Each reel is 50 pixels wide with 15 between: 230 to 280, 295 to 345, 360 to 410. B keeps these
  // widths and lies 40 pixels further right.
  SetReels(e.constants, {230, 295, 360}, {280, 345, 410}, {9, 1, 2, 6, 8, 0, 7});
  e.constants.play_messages = {"  INSERT COINS  ", "   ONE PLAYED   ", "   TWO PLAYED   ",
                               "  THREE PLAYED  "};
  // The payoff chart doesn't read this table: it draws payouts written out in payoff_chart.cpp, so
  // a changed payoff has to be changed there too.
  e.constants.payoff_table = {2, 3, 10, 14, 20, 150, 500};

  e.opening.box = {{172, 277, 355, 324}, 0, 2};
  e.opening.texts = {{21, 23, " YOU HAVE $100 CREDIT ", {}},
                     {22, 23, " THE CASHIER HAS YOUR ", {}},
                     {23, 23, "        MARKER        ", {}}};
  e.opening.pause = 3.5;
  e.opening.erase = {{172, 277, 355, 324}, 6, 6};

  e.play.automatic_pause = 0;
  e.play.coin_plate_before_lamps = {{{244, 278, 420, 295}, 6, 6}};
  e.play.coin_plate_after_lamps = {{{244, 278, 379, 295}, 2, 0}};
  e.play.coin_message_row = 21;
  e.play.coin_message_col = 32;
  e.play.coin_message_colour = 4;
  e.play.automode_on.label = Label{24, 35, " AUTOMODE ", 4};
  // Switching off overprints the ten characters of " AUTOMODE " with ten blocks at the same row
  // and column; a longer label needs as many more blocks.
  e.play.automode_off.label = Label{24, 35, std::string(10, kBlock), 6};
  e.play.quit_clears_viewport = true;

  e.spin.blur_fill = 1;
  e.spin.blur_border = 0;
  // One pass for each tile, in the order of kBlurTiles, with no fill colour of its own.
  for (const std::string_view tile : kBlurTiles)
    e.spin.blur_passes.push_back({std::string(tile), {}});
  e.spin.end_pause = 0;

  e.win.colour = 4;
  e.win.big_colour = 3;
  e.win.figure_col = 17;
  e.win.tone_pause = 0.6;
  e.win.no_win_pause = 0.7;
  e.win.countup_prints_singly = true;
  // The text is 16 characters long and figure_col is 17, one past it; on B they are 14 and 15. A
  // longer text needs the column checked.
  e.win.paid_text = " WINNER PAID    ";
  e.win.paid_pause = 0.5;
  e.win.clear_width = 14;
  e.win.big_erase_label = Label{19, 6, std::string(29, kBlock), 6};

  // Both formats have the same length, the count's leading blank taking the place of the dollar
  // sign. B has one digit place fewer.
  e.money.amount_format = "$######";
  e.money.count_format = " ######";
  e.money.colour = 4;

  e.service.panel = {{25, 249, 445, 335}, 6, 6};
  // The indicator's text row 24 covers y 322 to 335, inside the panel, so clearing the panel wipes
  // it and it must be redrawn. On B it sits at y 55 to 70, well above the panel.
  e.service.panel_shows_automode = true;
  e.service.message_colour = 6;
  e.service.credit_box = Box{{26, 260, 276, 324}, 0, 2};
  e.service.account_boxes = {{{26, 250, 356, 334}, 6, 6}, {{30, 260, 332, 324}, 0, 6}};
  e.service.settle_texts = {
      " YOUR WINNINGS HAVE PAID YOUR MARKER", " IF YOU WANT WE CAN START A NEW ONE.",
      " YOUR BALANCE IS             ",        "      WE WILL ACCEPT YOUR CHECK. ",
      "             YOU'VE WON      ",        "   WE HOPE YOU RETURN TO PLAY AGAIN"};

  // Pictures.
  e.drawing = DrawingValuesA();
  e.draw_cabinet = DrawCabinetA;
  SetMenusA(e);
  return e;
}

CasinoValues MakeB() {
  CasinoValues e;
  e.profile = ProfileId::B;
  e.window_title = "Slots B";
  e.service_title = " CASINO SERVICE";
  e.menu_labels = {" <A>ccount     ", " <I>nformation ", " <P>lay        ",
                   " <E>nd Play    ", "<I>ncr. Credit ", "<S>ettle       ",
                   "<N>ew Account  ", "<P>lay         ", "<M>arker Pay  "};
  SetReels(e.constants, {270, 335, 400}, {320, 385, 450}, {1, 1, 1, 1, 1, 1, 1});
  e.constants.play_messages = {"INSERT COINS", " ONE PLAYED ", " TWO PLAYED ", "THREE PLAYED"};
  e.constants.payoff_table = {2, 3, 10, 14, 20, 150, 500};

  e.opening.box = {{193, 277, 400, 324}, 0, 15};
  e.opening.texts = {{21, 23, " YOU HAVE $100 CREDIT ", {}},
                     {22, 23, " THE CASHIER HAS YOUR ", {}},
                     {23, 23, "        MARKER        ", {}}};
  // With 0 ShowOpening skips the pause altogether.
  e.opening.pause = 0;
  e.opening.erase = {{193, 277, 400, 324}, 0, 0};

  e.play.automatic_pause = 1;
  e.play.coin_plate_before_lamps = {{{290, 278, 435, 295}, 0, 15}};
  e.play.coin_plate_after_lamps = {{{290, 278, 435, 295}, 0, 15}};
  e.play.coin_message_row = 21;
  e.play.coin_message_col = 35;
  e.play.automode_on.box = Box{{575, 55, 665, 70}, 0, 15};
  e.play.automode_on.label = Label{5, 66, "AUTOMODE", {}};
  // B switches the indicator off with a box over the same rectangle and sets no label for it, so
  // ShowAutomodeIndicator prints no text then.
  e.play.automode_off.box = Box{{575, 55, 665, 70}, 0, 0};
  e.play.quit_clears_viewport = false;

  // Passes 1 and 5 paint tile 1, then fill from the cell's centre with colour 18, which
  // the two-colour screen reduces to 0; passes 2 and 4 paint tile 2, pass 3 tile 3.
  e.spin.blur_fill = 0;
  e.spin.blur_border = 1;
  // Named once because tiles 1 and 2 are each used in two passes; kBlurTiles must hold at least
  // three tiles.
  const std::string tile1(kBlurTiles[0]), tile2(kBlurTiles[1]), tile3(kBlurTiles[2]);
  e.spin.blur_passes = {{tile1, 18}, {tile2, {}}, {tile3, {}}, {tile2, {}}, {tile1, 18}};
  e.spin.end_pause = 0.5;

  e.win.figure_col = 15;
  e.win.tone_pause = 1;
  e.win.no_win_pause = 0;
  e.win.countup_prints_singly = false;
  e.win.paid_text = " WINNER PAID  ";
  e.win.paid_pause = 1.5;
  e.win.clear_width = 12;
  e.win.big_erase_box = Box{{30, 246, 320, 268}, 0, 0};

  e.money.amount_format = "$#####";
  e.money.count_format = " #####";

  e.service.panel = {{26, 250, 500, 338}, 0, 0};
  // Padded to 37 characters each, so one line printed where another stood covers it completely.
  e.service.settle_texts = {
      " YOUR WINNINGS HAVE PAID YOUR MARKER ", " IF YOU WANT WE CAN START A NEW ONE. ",
      " YOUR BALANCE IS                     ", "      WE WILL ACCEPT YOUR CHECK.     ",
      "             YOU'VE WON              ", "   WE HOPE YOU RETURN TO PLAY AGAIN  "};

  // Pictures.
  e.drawing = DrawingValuesB();
  e.draw_cabinet = DrawCabinetB;
  SetMenusB(e);
  return e;
}

// Start-up without the cabinet and the opening.
void Sketch(Game& game) {
  // The same first four steps, in the same order, as StartCasino. No state loop is started, so
  // control returns to the caller.
  game.machine.OpenScreen(game.edition.profile);
  game.machine.SeedRandom(game.machine.SecondsSinceMidnight());
  LoadMenuTexts(game);
  LoadTables(game);
}

// Editions A and B differ in their values only.
Edition CasinoEdition(const CasinoValues& values) {
  // CasinoOf casts the game's values back to CasinoValues, which works only while they are still
  // that whole object. The argument must therefore outlive the edition.
  return {.values = values,
          .start = StartCasino,
          .states = kCasinoStates,
          .play = kCasinoPlay,
          .spin = kCasinoSpin,
          .win = kCasinoWin,
          .tap_key = CasinoTapKey,
          .sketch = Sketch,
          .find_picture = nullptr,
          .use_picture = nullptr};
}

}  // namespace

const CasinoValues& CasinoOf(const Game& game) {
  const auto* values = dynamic_cast<const CasinoValues*>(&game.edition);
  // The cast gives null when the values are of another type, and the dereference below relies on
  // Fail not coming back.
  if (values == nullptr) Fail("CasinoOf", "the game plays another edition than A or B");
  return *values;
}

const Edition& EditionA() {
  // Static, and declared before the edition that uses it: it is built first and destroyed last.
  static const CasinoValues values = MakeA();
  static const Edition edition = CasinoEdition(values);
  return edition;
}

const Edition& EditionB() {
  static const CasinoValues values = MakeB();
  static const Edition edition = CasinoEdition(values);
  return edition;
}

}  // namespace slots
