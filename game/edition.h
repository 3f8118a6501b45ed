#pragma once
// The values in which slots-a, slots-b and slots-c differ, in the groups every edition
// has: its constant tables, the play loop, the spin, the win and the money panel. Each
// edition's library makes its own (casino/editions.cpp, edition_c/edition.cpp) and hands
// them out in its record (game/game.h, Edition) with its routines.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/step.h"
#include "platform/profile.h"
#include "platform/screen.h"

namespace slots {

// A note of a melody: its frequency in Hz (18000 is a rest) and its length in ticks.
struct MelodyNote {
  int frequency = 0;
  int ticks = 0;
};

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

// --- The groups of an edition's values ---------------------------------------------------

// The constant tables every edition loads at start-up (LoadTables): the reel geometry row
// by row and reel by reel, the symbols' cell colours, the strips, the big-win melody, the
// coin texts and the payoff table.
struct ConstantValues {
  std::array<int, 3> row_top{};  // rows 1..3
  std::array<int, 3> row_bottom{};
  std::array<int, 3> reel_left{};  // reels 1..3
  std::array<int, 3> reel_right{};
  std::array<int, 7> symbol_colours{};          // symbols 1..7
  std::array<std::array<int, 19>, 3> strips{};  // reel 1..3, positions 1..19
  std::array<MelodyNote, 27> melody{};          // the big-win melody
  std::vector<std::string> play_messages;       // 4 coin texts
  std::vector<int> payoff_table;                // 7 values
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

// An edition's values: its screen and title, then one group for each thing every edition's
// values describe; editions A and B add their own (casino/casino_values.h).
struct EditionValues {
  EditionValues() = default;
  EditionValues(const EditionValues&) = default;
  EditionValues& operator=(const EditionValues&) = default;
  virtual ~EditionValues() = default;

  ProfileId profile = ProfileId::A;
  std::string window_title;

  ConstantValues constants;
  PlayValues play;
  SpinValues spin;
  WinValues win;
  MoneyPanelValues money;
};

// The period tables every edition shares: the big-win melody and the tiles of the spin's
// blur, pass 1..5 (byte values).
extern const std::array<MelodyNote, 27> kBigWinMelody;
extern const std::array<std::string_view, 5> kBlurTiles;

}  // namespace slots
