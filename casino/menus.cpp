#include "casino/menus.h"

#include <array>
#include <cctype>
#include <string>

#include "casino/casino_values.h"
#include "casino/ledger.h"
#include "casino/play_loop.h"
#include "platform/key_buffer.h"

namespace slots {

namespace {

constexpr int kEnter = 13;

struct Entry {
  char letter;  // the capital that chooses it; the small letter does too
  GameStep (*target)(Game&);
};

GameStep GoCashierMenu(Game&) { return GameStep::CashierMenu; }
GameStep GoInformation(Game&) { return GameStep::Information; }
GameStep GoEndPlay(Game&) { return GameStep::EndPlay; }
GameStep GoIncreaseCredit(Game& game) {
  game.state.auto_credit_call = 0;  // from the menu it goes on to the service menu
  return GameStep::IncreaseCredit;
}
GameStep GoSettle(Game&) { return GameStep::Settle; }
GameStep GoNewAccount(Game&) { return GameStep::NewAccount; }
GameStep GoPayMarker(Game&) { return GameStep::PayMarker; }

constexpr std::array<Entry, 4> kServiceEntries = {{
    {'A', GoCashierMenu},
    {'I', GoInformation},
    {'P', ReturnToPlay},
    {'E', GoEndPlay},
}};
constexpr std::array<Entry, 5> kCashierEntries = {{
    {'I', GoIncreaseCredit},
    {'S', GoSettle},
    {'N', GoNewAccount},
    {'P', ReturnToPlay},
    {'M', GoPayMarker},
}};

// Prints the entries labels[first .. first + count - 1] below the heading, the highlighted
// one printed a second time in its own colour and prefix.
void DrawEntries(Game& game, const MenuLook& look, int first, int count, Number choice) {
  for (int i = 1; i <= count; ++i) {
    const std::string& label = game.tables.menu_labels[first + i - 1];
    SetColour(game, look.entry_colour);
    PrintAt(game, kMenuHeadingRow + i, kMenuColumn, look.entry_prefix + label);
    if (i == choice) {
      SetColour(game, look.highlight_colour);
      PrintAt(game, kMenuHeadingRow + i, kMenuColumn, look.highlight_prefix + label);
    }
  }
}

// Reads keys until an entry is chosen and returns its number. Enter chooses the highlighted
// entry; the arrows move the highlight round the list; a first letter chooses its entry at
// once. The arrow tests look only at key_code, the code of the key's last character, so
// the capitals H and P move the highlight as the arrows do (P then chooses Play by its
// letter all the same).
template <std::size_t N>
int ChooseEntry(Game& game, OpenMenu menu, const MenuLook& look, int first, Number& choice,
                const std::array<Entry, N>& entries, const Rect* key_viewport) {
  GameState& s = game.state;
  const MenuOpen open(game, menu);
  const auto count = static_cast<int>(N);
  for (;;) {
    DrawEntries(game, look, first, count, choice);
    if (key_viewport) {
      game.screen.SetViewport(key_viewport->x1, key_viewport->y1, key_viewport->x2,
                              key_viewport->y2);
    }
    WaitForKey(game);
    if (s.key_code == kEnter) return static_cast<int>(choice);
    if (s.key_code == kScanUp) {
      choice -= 1;
      if (choice < 1) choice = static_cast<Number>(count);
    }
    if (s.key_code == kScanDown) {
      choice += 1;
      if (choice > count) choice = 1;
    }
    if (s.key_text.size() == 1) {
      const char letter =
          static_cast<char>(std::toupper(static_cast<unsigned char>(s.key_text[0])));
      for (int i = 1; i <= count; ++i) {
        if (entries[i - 1].letter == letter) {
          choice = static_cast<Number>(i);
          return i;
        }
      }
    }
  }
}

void SetMenuBox(Game& game, const MenuLook& look, bool filled) {
  const Rect& r = look.box;
  if (filled) {
    game.screen.SetViewport(r.x1, r.y1, r.x2, r.y2, 0, look.frame);
  } else {
    game.screen.SetViewport(r.x1, r.y1, r.x2, r.y2);
  }
}

}  // namespace

GameStep ServiceMenu(Game& game) {
  const MenuLook& look = CasinoOf(game).menus.service;
  ClearServicePanel(game);
  SetMenuBox(game, look, true);
  ShowMenuHint(game);
  SetMenuBox(game, look, false);
  SetColour(game, look.heading_colour);
  PrintAt(game, kMenuHeadingRow, kMenuColumn, game.tables.service_title);
  const int chosen = ChooseEntry(game, OpenMenu::Service, look, 1, game.state.service_choice,
                                 kServiceEntries, nullptr);
  return kServiceEntries[chosen - 1].target(game);
}

GameStep CashierMenu(Game& game) {
  const MenuLook& look = CasinoOf(game).menus.cashier;
  ClearServicePanel(game);
  ShowMenuHint(game);
  SetMenuBox(game, look, true);
  SetColour(game, look.heading_colour);
  PrintAt(game, kMenuHeadingRow, kMenuColumn, "CASHIER");
  const int chosen = ChooseEntry(game, OpenMenu::Cashier, look, 5, game.state.cashier_choice,
                                 kCashierEntries, &CasinoOf(game).menus.cashier_key_viewport);
  return kCashierEntries[chosen - 1].target(game);
}

void ShowMenuHint(Game& game) {
  for (const Box& box : CasinoOf(game).hint.boxes) {
    SetBox(game, box);
    // The hint is the same each time: a reader says it the first time only.
    game.screen.NoteReadOnce(box.rect);
  }
  for (const Label& text : CasinoOf(game).hint.texts) PrintLabel(game, text);
}

std::string_view CasinoTapKey(const Game& game, int x, int y) {
  const CasinoValues& e = CasinoOf(game);
  std::string_view key;
  if (game.open_menu == OpenMenu::Service) key = KeyAt(e.taps.service_menu, x, y);
  if (game.open_menu == OpenMenu::Cashier) key = KeyAt(e.taps.cashier_menu, x, y);
  return key.empty() ? KeyAt(e.taps.cabinet, x, y) : key;
}

GameStep ReturnToPlay(Game& game) {
  ClearServicePanel(game);
  return GameStep::LoopTop;
}

}  // namespace slots
