#pragma once
// The values only editions A and B have, beside those every edition has: the menu texts,
// the opening, the service panel, the pictures, the menus and their taps, the hint box,
// the information pages and the farewell.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "casino/drawing_values.h"
#include "game/game.h"

namespace slots {

// The menus' heading row and column; the entries follow on the rows below the heading.
inline constexpr int kMenuHeadingRow = 19;
inline constexpr int kMenuColumn = 5;

// One menu: its box, the heading colour and how the entries are drawn. Every entry is
// printed as `entry_prefix` + label in `entry_colour`; the highlighted one is printed once
// more over it as `highlight_prefix` + label in `highlight_colour`.
struct MenuLook {
  Rect box;  // set filled 0, bordered `frame`
  int frame = 0;
  std::optional<int> heading_colour{};
  std::optional<int> entry_colour{};
  std::optional<int> highlight_colour{};
  std::string entry_prefix{};
  std::string highlight_prefix{};
};

// One information page: its texts, then a pause.
struct InformationPage {
  std::vector<Label> lines;
  bool line_ends = false;  // each line is followed by a line end
  double pause = 0;
};

// The opening: a box and its texts, a pause, then the box erased once the account is open.
struct OpeningValues {
  Box box;
  std::vector<Label> texts;
  double pause = 0;
  Box erase;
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

// The values of edition A or B.
struct CasinoValues : EditionValues {
  // The menu texts: the service menu's heading; labels 1..4 of the service menu, 5..9 of
  // the cashier menu.
  std::string service_title;
  std::array<std::string, 9> menu_labels;

  OpeningValues opening;
  ServicePanelValues service;
  // Pictures: reel symbols, payoff chart, payline lamps, cabinet parts; the cabinet's
  // drawing, whose shape differs.
  DrawingValues drawing;
  void (*draw_cabinet)(Game& game) = nullptr;
  // Menus and screens.
  MenuValues menus;
  TapValues taps;
  HintValues hint;
  InformationValues information;
  FarewellValues farewell;
};

// The values of `game`'s edition, A or B; another edition's game is a programming error.
const CasinoValues& CasinoOf(const Game& game);

}  // namespace slots
