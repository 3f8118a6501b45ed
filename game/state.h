#pragma once
// The game state: every variable the routines share, with its period name and type.
// Numbers are single-precision values that always hold whole numbers; integers are
// 16-bit. Arrays are 1-based: index 0 is never used.

#include <array>
#include <cstdint>
#include <string>

namespace slots {

using Number = float;
using Integer = std::int16_t;

struct GameState {
  // The account.
  Number slot_credits = 0;
  Number marker = 0;
  Number plays = 0;
  Number payoffs = 0;

  // The play.
  Number coins_played = 0;
  Number last_coins = 0;
  Number automode = 0;
  Number space_spin_pending = 0;
  Number auto_credit_call = 0;
  Integer win_coins = 0;
  std::array<std::array<Integer, 4>, 4> reel_window{};  // [row 1..3][reel 1..3]

  // The last key read.
  std::string key_text;
  Integer key_code = 0;

  // The menus.
  Number service_choice = 0;
  Number cashier_choice = 0;
};

// The constant tables, filled once at start-up by LoadTables (and, on editions A and B,
// LoadMenuTexts).
struct Tables {
  std::string service_title;
  std::array<std::string, 10> menu_labels;   // 1..4 service menu, 5..9 cashier menu
  std::array<Number, 8> payoff_table{};      // by symbol 1..7
  std::array<std::string, 4> play_messages;  // by coins_played 0..3
  Number click_freq = 0;
  std::array<Integer, 4> row_top{};
  std::array<Integer, 4> row_bottom{};
  std::array<Integer, 4> reel_left{};
  std::array<Integer, 4> reel_right{};
  std::array<Integer, 8> symbol_colours{};               // by symbol 1..7
  std::array<std::array<Integer, 4>, 20> reel_strips{};  // [position 1..19][reel 1..3]
  std::array<Number, 28> melody_freqs{};                 // by note 1..27
  std::array<Number, 28> melody_ticks{};
  Number melody_length = 0;
};

}  // namespace slots
