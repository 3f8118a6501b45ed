/*
 * Shows edition C's boxes over the cabinet picture and moves money between the marker and the
 * credits. Each dialog makes its box the viewport, so its text is placed from the box's corner,
 * and RemoveBox paints the place cyan instead of putting saved pixels back. The cashier menu is a
 * state: it loops until an entry is chosen, acts on it and returns the next step. Its selection is
 * kept in StateOf(game), outside the function.
 */
#include "edition_c/cashier.h"

#include <array>
#include <string_view>
#include <utility>

#include "edition_c/layout.h"
#include "edition_c/pixel_font.h"
#include "edition_c/play_loop.h"
#include "edition_c/state.h"
#include "platform/key_buffer.h"
#include "platform/picture.h"
#include "play/keys.h"
#include "play/money_panel.h"

namespace slots::edition_c {

namespace {

constexpr double kBoxPause = 2.5;
// The cashier menu's entries, by their numbers.
enum Entry : int { kMarker = 1, kPlay, kNew, kQuit };
// Taken from the last entry, so QUIT has to stay last in the enum; it also sizes kMenuEntries and
// is where the arrows wrap.
constexpr int kMenuItems = kQuit;
constexpr int kClickTone = 800;
constexpr double kClickTicks = 0.5;
constexpr int kEnter = 13;

struct MenuEntry {
  std::string_view text;
  // Counted from the top of the menu box, screen row 150: MARKER at 11 stands on row 161, inside
  // its tap area of rows 159 to 165. Moving an entry means moving its area in kCashierMenuTaps
  // too.
  int y;
};
// Entries 1..4.
constexpr std::array<MenuEntry, kMenuItems> kMenuEntries = {{
    {"<M>ARKER", 11},
    {"<P>LAY", 18},
    {"<N>EW", 25},
    {"<Q>UIT", 32},
}};
constexpr int kMenuX = 5;
// The letters that choose an entry and act at once; Q ends the program in WaitForKey.
constexpr std::pair<char, int> kMenuLetters[] = {{'M', kMarker}, {'P', kPlay}, {'N', kNew}};

// The entries, the selected one white and the others cyan, over whatever was there.
void DrawMenuEntries(Game& game) {
  const int selected = static_cast<int>(StateOf(game).cashier_item);
  for (int item = 1; item <= kMenuItems; ++item) {
    const MenuEntry& entry = kMenuEntries[item - 1];
    DrawPixelText(game, entry.text, kMenuX, entry.y, item == selected ? kWhite : kCyan);
  }
}

}  // namespace

void LoadCabinetPicture(Game& game) {
  game.screen.ShowPicture(
      LoadPicture(StateOf(game).cabinet_picture, game.screen.pixels(), PictureCover::WholeScreen),
      true);
  // The picture's words that the figures printed below them need to be understood.
  for (const Caption& caption : MoneyCaptions(game.edition)) {
    const Rect rect = PixelTextRect(caption.text, caption.at);
    game.screen.NoteWords(rect, std::string(caption.text), kCyan);
    game.screen.NoteCaption(rect, std::string(caption.text));
  }
}

void ShowOpeningC(Game& game) {
  ShowBox(game, kOpeningBox, kMagenta);
  DrawPixelText(game, "$IOO", 11, 4, kWhite);
  DrawPixelText(game, "MARKER", 5, 12, kWhite);
  DrawPixelText(game, "OK", 16, 20, kWhite);
  game.machine.Pause(kBoxPause);
  OpenAccount(game);
  game.screen.SelectPalette(1);
  RemoveBox(game, kOpeningBox);
}

void RaiseMarker(Game& game) {
  GameState& s = game.state;
  ShowBox(game, kRaiseMarkerBox, kMagenta);
  DrawPixelText(game, "RAISE", 7, 3, kMagenta);
  DrawPixelText(game, "MARKER", 3, 12, kMagenta);
  DrawPixelText(game, "$IOO", 9, 21, kMagenta);
  // Both figures rise by the same amount, so credits less marker stays as it was.
  s.marker += 100;
  s.slot_credits += 100;
  ShowMoneyPanel(game);
  game.machine.Pause(kBoxPause);
  RemoveBox(game, kRaiseMarkerBox);
}

GameStep QuickCashierMenu(Game& game) {
  const GameState& s = game.state;
  StateC& c = StateOf(game);
  ShowBox(game, kCashierMenuBox, kMagenta);
  for (;;) {
    DrawPixelText(game, "CASHIER", 5, 2, kMagenta);
    DrawMenuEntries(game);
    // C opens this menu afresh, Q ends the program.
    {
      const MenuOpen open(game, OpenMenu::Cashier);
      WaitForKey(game);
    }
    game.machine.PlayTone(kClickTone, kClickTicks);
    // Only the last character of a key is compared: H and P move like the arrows.
    if (s.key_code == kScanUp && --c.cashier_item < 1) c.cashier_item = kMenuItems;
    // The step is taken only when the key matches, as && stops at a false left side; 4 steps to 5
    // and wraps to 1, just as 1 wraps to 4 going up.
    if (s.key_code == kScanDown && ++c.cashier_item > kMenuItems) c.cashier_item = 1;
    bool act = s.key_code == kEnter;
    for (const auto& [letter, item] : kMenuLetters) {
      if (KeyIs(game, letter)) {
        c.cashier_item = static_cast<Number>(item);
        act = true;
      }
    }
    if (act) break;
  }

  // Blanks the menu and makes its box the viewport again before acting, so that ClearViewport for
  // QUIT works on this box. NEW returns without removing the box, because the reloaded picture
  // covers it.
  ShowBox(game, kCashierMenuBox, kMagenta);
  switch (static_cast<int>(c.cashier_item)) {
    case kMarker:
      PayMarkerStep(game);
      break;
    case kNew:
      return RestartAccount(game);
    case kQuit:
      game.screen.ClearViewport();
      return GameStep::End;
    default:  // PLAY
      break;
  }
  RemoveBox(game, kCashierMenuBox);
  return GameStep::LoopTop;
}

std::string_view TapKeyC(const Game& game, int x, int y) {
  if (game.open_menu == OpenMenu::Cashier) {
    if (const std::string_view key = KeyAt(kCashierMenuTaps, x, y); !key.empty()) return key;
  }
  return KeyAt(kKeyPanelTaps, x, y);
}

// Takes the same amount from both figures. With marker 300 and credits 120 the first branch leaves
// 180 and 0; with marker 100 and credits 250 the second leaves 0 and 150. Equal figures take the
// second branch.
void PayMarkerStep(Game& game) {
  GameState& s = game.state;
  if (s.marker > s.slot_credits) {
    s.marker -= s.slot_credits;
    s.slot_credits = 0;
  } else {
    s.marker -= 100;
    s.slot_credits -= 100;
  }
  ShowMoneyPanel(game);
}

GameStep RestartAccount(Game& game) {
  LoadCabinetPicture(game);
  ShowOpeningC(game);
  return GameStep::LoopTop;
}

}  // namespace slots::edition_c
