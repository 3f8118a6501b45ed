#pragma once
// Where edition C draws over its cabinet picture (screen pixels, inclusive corners; text on
// the 40 x 25 grid). A box is shown filled black with a one-pixel frame and removed by
// setting it again filled and framed cyan, the cabinet's colour under every box.

#include <array>
#include <string_view>

#include "game/game.h"

namespace slots::edition_c {

// The four-colour palette 1.
inline constexpr int kBlack = 0;
inline constexpr int kCyan = 1;
inline constexpr int kMagenta = 2;
inline constexpr int kWhite = 3;

inline constexpr Rect kOpeningBox{29, 150, 74, 178};
inline constexpr Rect kRaiseMarkerBox{26, 150, 66, 178};
inline constexpr Rect kCashierMenuBox{10, 150, 64, 190};
inline constexpr Rect kWinBox{10, 150, 76, 160};
inline constexpr Rect kBigWinBox{10, 143, 140, 151};
inline constexpr Rect kCoinBox{100, 164, 202, 178};
inline constexpr Rect kAutomodeBox{124, 183, 180, 193};
inline constexpr Rect kLampViewport{80, 44, 224, 140};

// The big winners' message.
inline constexpr int kBigWinRow = 19;
inline constexpr int kBigWinCol = 3;

// The payline lamps, by the coin that lights them (1 centre, 2 top, 3 bottom line): two
// triangles pointing inwards, in lamp viewport coordinates. Each is its tip, its upper and
// lower corner, and the point it is filled from.
struct Triangle {
  Point tip;
  Point upper;
  Point lower;
  Point inside;
};
struct LampPair {
  Triangle left;
  Triangle right;
};
inline constexpr LampPair LampsOfCoin(int coin) {
  const int y = coin == 1 ? 48 : coin == 2 ? 20 : 76;
  return {{{8, y}, {2, y - 4}, {2, y + 4}, {5, y}},
          {{136, y}, {142, y - 4}, {142, y + 4}, {139, y}}};
}

// Taps: the key panel of the cabinet picture, each row's key caps pressing their key (on
// the A/S row, the A cap and the S cap); and the cashier menu's entries, while it waits
// for a key, each by its letter (QUIT by Q, which ends the program).
inline constexpr TapArea kKeyPanelTaps[] = {
    {{211, 147, 310, 155}, "\r"}, {{211, 156, 310, 164}, " "}, {{211, 165, 222, 173}, "a"},
    {{223, 165, 250, 173}, "s"},  {{211, 174, 310, 182}, "c"}, {{211, 183, 310, 191}, "q"},
};
inline constexpr TapArea kCashierMenuTaps[] = {
    {{11, 159, 63, 165}, "m"},
    {{11, 166, 63, 172}, "p"},
    {{11, 173, 63, 179}, "n"},
    {{11, 180, 63, 189}, "q"},
};

// The money panel's captions, which the cabinet picture shows in the label font above the
// four figures: each with where its first glyph's row 0 stands (screen pixels), in cyan.
struct Caption {
  std::string_view text;
  Point at;
};
std::array<Caption, 4> MoneyCaptions(const EditionValues& e);

// Sets `rect` as the viewport, shown as a black box framed `frame`.
void ShowBox(Game& game, const Rect& rect, int frame);
// Sets `rect` as the viewport, painted over in the cabinet's cyan.
void RemoveBox(Game& game, const Rect& rect);

}  // namespace slots::edition_c
