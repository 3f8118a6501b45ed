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

struct EditionValues {
  EditionId id;
  ProfileId profile;
  std::string window_title;

  // The constant list read by LoadMenuTexts and LoadTables, in order: the service menu
  // heading, the nine menu labels, twelve geometry values, seven colours, 57 strip entries
  // and 27 melody pairs (140 items). Edition C's list has no menu texts and starts with the
  // geometry.
  std::vector<DataItem> data;
  std::size_t tables_item = 11;            // the item (from 1) where the geometry starts
  std::vector<std::string> play_messages;  // 4 coin texts
  std::vector<int> payoff_table;           // 7 values

  // Opening.
  Box opening_box;
  std::vector<Label> opening_texts;
  double opening_pause = 0;
  Box opening_erase;

  // Play loop.
  double automatic_pause = 0;                // after charging an automatic play
  std::vector<Box> coin_plate_before_lamps;  // drawn before the lamps are switched off
  std::vector<Box> coin_plate_after_lamps;   // drawn after
  int coin_message_row = 0;
  int coin_message_col = 0;
  std::optional<int> coin_message_colour;
  // The AUTOMODE indicator: an optional box, then an optional text.
  std::optional<Box> automode_on_box;
  std::optional<Label> automode_on_label;
  std::optional<Box> automode_off_box;
  std::optional<Label> automode_off_label;
  // A spin asked for with the space bar and no coin keeps last_coins of the pass before.
  bool space_spin_keeps_last_coins = false;
  GameStep menu_step = GameStep::ServiceMenu;  // where the key C leads from the coin entry
  bool quit_clears_viewport = true;

  // The spin.
  int blur_fill = 0;                  // the blur cell viewport's fill
  int blur_border = 0;                // and border
  std::vector<BlurPass> blur_passes;  // 5 passes
  double spin_end_pause = 0;          // after the win presentation

  // The win presentation.
  std::optional<int> win_colour;      // " WINNER ", the figure and " WINNER PAID"
  std::optional<int> big_win_colour;  // " BIG WINNERS PAID BY CASHIER "
  int win_figure_row = 9;             // the win figure
  int win_figure_col = 0;
  int win_tone_base = 850;  // the win tone: 20 Hz a coin above this
  double win_tone_pause = 0;
  double no_win_pause = 0;
  // A count-up step prints credits, payoffs and the remaining win one by one; otherwise it
  // reprints the whole money panel and leaves the starting win shown.
  bool countup_prints_singly = true;
  std::string win_paid_text;
  double win_paid_pause = 0;
  int win_clear_width = 0;  // spaces that blank the winner line
  // A big win is paid at once, without the winner message, its tone or the paid message.
  bool big_win_paid_at_once = false;
  // How the big winners' message goes: painted over with text or with a box.
  std::optional<Label> big_win_erase_label;
  std::optional<Box> big_win_erase_box;

  // Money panel: the number formats of the credits/marker and of plays/payoffs, where
  // the figures stand and their colour.
  std::string money_format;
  std::string count_format;
  std::optional<int> money_colour;
  int money_col = 13;
  int credits_row = 11;
  int plays_row = 13;
  int payoffs_row = 15;
  int marker_row = 17;

  // Service panel and the cashier's messages.
  Box service_panel;
  bool panel_shows_automode = false;
  std::optional<int> message_colour;      // text colour of the cashier's messages
  std::optional<Box> credit_box;          // IncreaseCredit's box
  std::vector<Box> account_boxes;         // drawn by SettleAccount and NewAccount first
  std::vector<std::string> settle_texts;  // paid, new one, balance, check, won, return

  // --- Pictures: reel symbols, payoff chart, payline lamps, cabinet parts ---------------
  DrawingValues drawing;
  // --- Menus and screens ----------------------------------------------------------------
  MenuLook service_menu;
  MenuLook cashier_menu;
  Rect cashier_key_viewport;  // set, not filled, while the cashier menu waits for a key
  // Taps: the cashier's button and plate, always shown; each menu's entries, while the
  // menu waits for a key (an entry's row across the menu box chooses it by its letter).
  std::vector<TapArea> cabinet_taps;
  std::vector<TapArea> service_menu_taps;
  std::vector<TapArea> cashier_menu_taps;
  // The hint box beside the menus: erased and drawn by these boxes, then its texts.
  std::vector<Box> hint_boxes;
  std::vector<Label> hint_texts;
  // Information: each page is shown on this box (set afresh for every page) or, without
  // one, on the cleared service panel.
  std::optional<Box> information_box;
  std::optional<int> information_colour;
  std::vector<InformationPage> information_pages;
  // Farewell: the box (if any), the texts in the colour ClearServicePanel leaves, a
  // pause, then the black screen, cleared once more where `farewell_clears` says so.
  std::optional<Box> farewell_box;
  std::vector<Label> farewell_texts;
  double farewell_pause = 0;
  Box farewell_black;
  bool farewell_clears = false;
};

const EditionValues& Edition(EditionId id);

}  // namespace slots
