#pragma once
// An edition is data: the values and coordinates in which slots-a, slots-b and slots-c
// differ. Where an edition draws something structurally different, the routine that draws
// it is picked by the edition in one place: editions A and B share the casino's routines,
// edition C has its own (edition_c/), and each program names its start routine.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/drawing_values.h"
#include "game/step.h"
#include "platform/profile.h"
#include "platform/screen.h"

namespace slots {

enum class EditionId { A, B, C };

// One item of an edition's ordered constant list: a text or a number.
using DataItem = std::variant<std::string, int>;

// A viewport with optional fill and border, as SetViewport takes it.
struct Box {
  Rect rect;
  std::optional<int> fill;
  std::optional<int> border;
};

// Text printed at a row and column, in a colour when the edition sets colours.
struct Label {
  int row = 0;
  int col = 0;
  std::string text;
  std::optional<int> colour;
};

// One pass of the spin's blur: the tile painted into every cell and, where an edition
// paints over it, the colour filled from the cell's centre afterwards.
struct BlurPass {
  std::string tile;
  std::optional<int> repaint;
};

// A place on the screen that presses a key when the player taps it (on a touch screen):
// a legend the cabinet draws, or an entry of an open menu. The key is the string the key
// buffer holds for it ("\r" Enter, " " space, a letter).
struct TapArea {
  Rect rect;
  std::string_view key;
};
// The key of the first area holding the screen pixel (x, y); "" when none does.
std::string_view KeyAt(std::span<const TapArea> areas, int x, int y);

// --- Menus and screens ------------------------------------------------------------------

// The menus' heading row and column; the entries follow on the rows below the heading.
inline constexpr int kMenuHeadingRow = 19;
inline constexpr int kMenuColumn = 5;

// One menu: its box, the heading colour and how the entries are drawn. Every entry is
// printed as `entry_prefix` + label in `entry_colour`; the highlighted one is printed once
// more over it as `highlight_prefix` + label in `highlight_colour`.
struct MenuLook {
  Rect box;  // set filled 0, bordered `frame`
  int frame = 0;
  std::optional<int> heading_colour;
  std::optional<int> entry_colour;
  std::optional<int> highlight_colour;
  std::string entry_prefix;
  std::string highlight_prefix;
};

// One information page: its texts, then a pause.
struct InformationPage {
  std::vector<Label> lines;
  bool line_ends = false;  // each line is followed by a line end
  double pause = 0;
};

// --- The groups of an edition's values ---------------------------------------------------

// The constant list read by LoadMenuTexts and LoadTables, in order: the service menu
// heading, the nine menu labels, twelve geometry values, seven colours, 57 strip entries
// and 27 melody pairs (140 items). Edition C's list has no menu texts and starts with the
// geometry. Beside it, the two tables LoadTables takes from the values.
struct ConstantValues {
  std::vector<DataItem> data;
  std::size_t tables_item = 11;            // the item (from 1) where the geometry starts
  std::vector<std::string> play_messages;  // 4 coin texts
  std::vector<int> payoff_table;           // 7 values
};

// The opening: a box and its texts, a pause, then the box erased once the account is open.
struct OpeningValues {
  Box box;
  std::vector<Label> texts;
  double pause = 0;
  Box erase;
};

// The AUTOMODE indicator in one of its two states: an optional box, then an optional text.
struct IndicatorLook {
  std::optional<Box> box;
  std::optional<Label> label;
};

// The play loop: the coin plate and the coin message of the coin entry, the AUTOMODE
// indicator, and what the loop's keys do.
struct PlayValues {
  double automatic_pause = 0;                // after charging an automatic play
  std::vector<Box> coin_plate_before_lamps;  // drawn before the lamps are switched off
  std::vector<Box> coin_plate_after_lamps;   // drawn after
  int coin_message_row = 0;
  int coin_message_col = 0;
  std::optional<int> coin_message_colour;
  IndicatorLook automode_on;
  IndicatorLook automode_off;
  // A spin asked for with the space bar and no coin keeps last_coins of the pass before.
  bool space_spin_keeps_last_coins = false;
  GameStep menu_step = GameStep::ServiceMenu;  // where the key C leads from the coin entry
  bool quit_clears_viewport = true;
};

// The spin: the blur's cells and passes, and the pause that ends a spin.
struct SpinValues {
  int blur_fill = 0;                  // the blur cell viewport's fill
  int blur_border = 0;                // and border
  std::vector<BlurPass> blur_passes;  // 5 passes
  double end_pause = 0;               // after the win presentation
};

// The win presentation: the winner messages, the win figure, the tone, the count-up and
// the big winners' payment.
struct WinValues {
  std::optional<int> colour;      // " WINNER ", the figure and " WINNER PAID"
  std::optional<int> big_colour;  // " BIG WINNERS PAID BY CASHIER "
  int figure_row = 9;             // the win figure
  int figure_col = 0;
  int tone_base = 850;  // the win tone: 20 Hz a coin above this
  double tone_pause = 0;
  double no_win_pause = 0;
  // A count-up step prints credits, payoffs and the remaining win one by one; otherwise it
  // reprints the whole money panel and leaves the starting win shown.
  bool countup_prints_singly = true;
  std::string paid_text;
  double paid_pause = 0;
  int clear_width = 0;  // spaces that blank the winner line
  // A big win is paid at once, without the winner message, its tone or the paid message.
  bool big_paid_at_once = false;
  // How the big winners' message goes: painted over with text or with a box.
  std::optional<Label> big_erase_label;
  std::optional<Box> big_erase_box;
};

// The money panel: the number formats of the amounts (credits, marker) and of the counts
// (plays, payoffs), where the figures stand and their colour.
struct MoneyPanelValues {
  std::string amount_format;
  std::string count_format;
  std::optional<int> colour;
  int col = 13;
  int credits_row = 11;
  int plays_row = 13;
  int payoffs_row = 15;
  int marker_row = 17;
};

// The service panel beside the reels and the cashier's messages shown on it.
struct ServicePanelValues {
  Box panel;
  bool panel_shows_automode = false;
  std::optional<int> message_colour;      // text colour of the cashier's messages
  std::optional<Box> credit_box;          // IncreaseCredit's box
  std::vector<Box> account_boxes;         // drawn by SettleAccount and NewAccount first
  std::vector<std::string> settle_texts;  // paid, new one, balance, check, won, return
};

// The service menu and the cashier menu.
struct MenuValues {
  MenuLook service;
  MenuLook cashier;
  Rect cashier_key_viewport;  // set, not filled, while the cashier menu waits for a key
};

// Taps: the cashier's button and plate, always shown; each menu's entries, while the menu
// waits for a key (an entry's row across the menu box chooses it by its letter).
struct TapValues {
  std::vector<TapArea> cabinet;
  std::vector<TapArea> service_menu;
  std::vector<TapArea> cashier_menu;
};

// The hint box beside the menus: erased and drawn by these boxes, then its texts.
struct HintValues {
  std::vector<Box> boxes;
  std::vector<Label> texts;
};

// Information: each page is shown on this box (set afresh for every page) or, without
// one, on the cleared service panel.
struct InformationValues {
  std::optional<Box> box;
  std::optional<int> colour;
  std::vector<InformationPage> pages;
};

// Farewell: the box (if any), the texts in the colour ClearServicePanel leaves, a pause,
// then the black screen, cleared once more where `clears` says so.
struct FarewellValues {
  std::optional<Box> box;
  std::vector<Label> texts;
  double pause = 0;
  Box black;
  bool clears = false;
};

// An edition's values: who it is, then one group for each thing the values describe.
struct EditionValues {
  EditionId id;
  ProfileId profile;
  std::string window_title;

  ConstantValues constants;
  OpeningValues opening;
  PlayValues play;
  SpinValues spin;
  WinValues win;
  MoneyPanelValues money;
  ServicePanelValues service;
  // Pictures: reel symbols, payoff chart, payline lamps, cabinet parts.
  DrawingValues drawing;
  // Menus and screens.
  MenuValues menus;
  TapValues taps;
  HintValues hint;
  InformationValues information;
  FarewellValues farewell;
};

const EditionValues& Edition(EditionId id);

}  // namespace slots
