// cabinet_picture: draws edition C's cabinet on the four-colour screen and writes it as the
// saved picture slots-c loads at start-up and for a new account.
//
//   cabinet_picture SETCGA [preview.png]
//
// The build runs it, so the picture beside slots-c always matches the layout the program
// draws over (edition_c/layout.h): the cabinet is cyan wherever a box comes and goes, the
// money figures sit on black cells, and every payline lamp is a black triangle around a
// white fill exactly where the program refills it.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "edition_c/edition.h"
#include "edition_c/layout.h"
#include "edition_c/pixel_font.h"
#include "edition_c/reels.h"
#include "game/game.h"
#include "game/symbols.h"
#include "platform/error.h"
#include "platform/font.h"
#include "platform/picture.h"
#include "platform/scripted/scripted_machine.h"
#include "play/rules.h"

namespace slots::edition_c {
namespace {

// The white inner border of the body, inclusive corners.
constexpr Rect kInnerBorder{2, 2, 317, 197};
// Where the reels rest in the picture: bottom row bell, cherries, plum; centre red ball,
// plum, seven; top seven, bar, bell.
constexpr std::array<int, 3> kRestingStops = {1, 2, 8};

// --- drawing helpers ------------------------------------------------------------------

void WholeScreen(Screen& s) { s.SetViewport(0, 0, s.width() - 1, s.height() - 1); }

// Text in the 8x8 font at any pixel position, only the glyph's lit pixels.
void PlotText(Screen& s, int x, int y, std::string_view text, int colour) {
  for (const char c : text) {
    const std::uint8_t* glyph = GlyphCga(static_cast<std::uint8_t>(c));
    for (int gy = 0; gy < 8; ++gy) {
      for (int gx = 0; gx < 8; ++gx) {
        if (glyph[gy] & (0x80 >> gx)) s.PlotPoint(x + gx, y + gy, colour);
      }
    }
    x += 8;
  }
}

// Text in the label font, each pixel a `scale` x `scale` block with a shadow below right.
void BigText(Game& game, std::string_view text, int x, int y, int scale, int colour, int shadow) {
  Screen& s = game.screen;
  for (const int pass : {0, 1}) {
    int gx = x;
    for (const char c : text) {
      const PixelGlyph& glyph = FindGlyph(c);
      for (int row = 0; row < static_cast<int>(glyph.rows.size()); ++row) {
        const std::string_view pixels = glyph.rows[row];
        for (int col = 0; col < static_cast<int>(pixels.size()); ++col) {
          if (pixels[col] != '#') continue;
          const int px = gx + col * scale;
          const int py = y + (row + kGlyphTopRow) * scale;
          if (pass == 0) {
            s.FillBox(px + 1, py + 1, px + scale, py + scale, shadow);
          } else {
            s.FillBox(px, py, px + scale - 1, py + scale - 1, colour);
          }
        }
      }
      gx += glyph.advance * scale;
    }
  }
}

int BigTextWidth(std::string_view text, int scale) { return (PixelTextWidth(text) - 1) * scale; }

// A reel cell as the spin leaves it: filled in the symbol's colour, framed black, the
// symbol drawn in it. Leaves the viewport on the cell.
void DrawCell(Game& game, int x, int y, int symbol) {
  game.screen.SetViewport(x, y, x + 30, y + 22, game.tables.symbol_colours[symbol], kBlack);
  DrawSymbolC(game, symbol);
}

// --- small symbols for the chart: the reels' drawings at half size ---------------------

// Half of a 31 x 23 cell, rounded down across and up and down.
constexpr int kMiniW = 15;
constexpr int kMiniH = 12;
using Mini = std::array<std::array<std::uint8_t, kMiniW>, kMiniH>;

// Each pixel of the small symbol takes the commonest colour of its 2x2 block, a colour
// other than the cell's own on a tie.
Mini Shrink(int symbol) {
  ScriptedMachine machine;
  Game game(machine, EditionC());
  machine.OpenScreen(ProfileId::C);
  LoadTablesC(game);
  const int background = game.tables.symbol_colours[symbol];
  game.screen.SetViewport(0, 0, 2 * kMiniW - 1, 2 * kMiniH - 1, background);
  game.screen.SetViewport(0, 0, 30, 22);
  DrawSymbolC(game, symbol);
  Mini mini{};
  for (int y = 0; y < kMiniH; ++y) {
    for (int x = 0; x < kMiniW; ++x) {
      std::array<int, 4> count{};
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) ++count[game.screen.Pixel(2 * x + dx, 2 * y + dy)];
      }
      int best = background;
      for (int c = 0; c < 4; ++c) {
        if (count[c] > count[best] || (count[c] == count[best] && best == background)) best = c;
      }
      mini[y][x] = static_cast<std::uint8_t>(best);
    }
  }
  return mini;
}

// The bar's nested frames would alias at half size; they are drawn at half size instead.
Mini HalfBar() {
  Mini mini{};
  const auto fill = [&](int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) mini[y][x] = static_cast<std::uint8_t>(colour);
    }
  };
  fill(0, 0, kMiniW - 1, kMiniH - 1, kWhite);
  fill(2, 2, 12, 9, kBlack);
  fill(3, 3, 11, 8, kWhite);
  fill(4, 4, 10, 7, kBlack);
  fill(5, 5, 9, 6, kWhite);
  return mini;
}

void DrawMini(Screen& s, const Mini& mini, int x, int y) {
  for (int my = 0; my < kMiniH; ++my) {
    for (int mx = 0; mx < kMiniW; ++mx) s.PlotPoint(x + mx, y + my, mini[my][mx]);
  }
}

// --- the parts of the cabinet -------------------------------------------------------------

// The body: cyan inside a double magenta rim and a white inner border, kept thin so that
// the boxes the program shows at the bottom (the AUTOMODE box's frame reaches row 194)
// stand clear of it.
void DrawBody(Screen& s) {
  WholeScreen(s);
  s.FillBox(0, 0, 319, 199, kCyan);
  s.DrawBox(0, 0, 319, 199, kMagenta);
  s.DrawBox(1, 1, 318, 198, kMagenta);
  s.DrawBox(kInnerBorder.x1, kInnerBorder.y1, kInnerBorder.x2, kInnerBorder.y2, kWhite);
}

void DrawTitle(Game& game) {
  Screen& s = game.screen;
  WholeScreen(s);
  // The marquee: a black sign in a magenta frame studded with lights.
  s.FillBox(60, 7, 259, 41, kMagenta);
  s.FillBox(64, 11, 255, 37, kBlack);
  for (int x = 64; x <= 256; x += 8) {
    s.FillBox(x - 1, 8, x, 9, x % 16 == 0 ? kWhite : kCyan);
    s.FillBox(x - 1, 39, x, 40, x % 16 == 0 ? kCyan : kWhite);
  }
  constexpr std::string_view kTitle = "SLOTS";
  constexpr int kScale = 4;
  BigText(game, kTitle, 160 - BigTextWidth(kTitle, kScale) / 2, 15, kScale, kWhite, kMagenta);
  // A seven and cherries either side.
  for (const auto& [x, symbol] : {std::pair{20, kSeven}, std::pair{269, kCherries}}) {
    WholeScreen(s);
    s.FillBox(x - 5, 7, x + 35, 41, kMagenta);
    DrawCell(game, x, 13, symbol);
  }
}

void DrawMoneyPanel(Game& game) {
  Screen& s = game.screen;
  WholeScreen(s);
  s.FillBox(8, 45, 74, 139, kBlack);
  s.DrawBox(8, 45, 74, 139, kWhite);
  const int left = 8 * (game.edition.money.col - 1);
  for (const Caption& caption : MoneyCaptions(game.edition)) {
    DrawPixelText(game, caption.text, caption.at.x, caption.at.y, kCyan);
    const int top = caption.at.y + 8;
    s.DrawBox(left - 2, top - 2, left + 41, top + 9, kMagenta);
  }
}

void DrawReelWindow(Game& game) {
  Screen& s = game.screen;
  WholeScreen(s);
  s.FillBox(92, 45, 212, 139, kMagenta);
  s.FillBox(95, 48, 209, 136, kBlack);
  // The paylines, marked in the margin of the window.
  for (const int y : {64, 92, 120}) {
    s.DrawLine(96, y, 99, y, kMagenta);
    s.DrawLine(205, y, 208, y, kMagenta);
  }
  // The reels at rest on a window they can stop at, one that pays nothing on any line, so
  // that the picture shown at the start and after NEW promises no win.
  const Tables& t = game.tables;
  const ReelWindow shown = WindowFromStops(t.reel_strips, kRestingStops);
  if (const int win = EvaluateWindow(shown, kPaylines, t.payoff_table); win != 0) {
    Fail("DrawReelWindow", "the reels at rest would win " + std::to_string(win));
  }
  for (int row = 1; row <= 3; ++row) {
    for (int reel = 1; reel <= 3; ++reel) {
      DrawCell(game, t.reel_left[reel], t.row_top[row], shown[row][reel]);
    }
  }
}

void DrawLamps(Game& game) {
  Screen& s = game.screen;
  s.SetViewport(kLampViewport.x1, kLampViewport.y1, kLampViewport.x2, kLampViewport.y2);
  for (int coin = 1; coin <= 3; ++coin) {
    const LampPair pair = LampsOfCoin(coin);
    for (const Triangle& t : {pair.left, pair.right}) {
      s.DrawLine(t.tip.x, t.tip.y, t.upper.x, t.upper.y, kBlack);
      s.DrawLine(t.upper.x, t.upper.y, t.lower.x, t.lower.y, kBlack);
      s.DrawLine(t.lower.x, t.lower.y, t.tip.x, t.tip.y, kBlack);
      s.FillArea(t.inside.x, t.inside.y, kWhite, kBlack);
    }
  }
}

// The payoff chart: every line that pays, from the line tests themselves.
void DrawChart(Game& game) {
  Screen& s = game.screen;
  WholeScreen(s);
  s.FillBox(227, 45, 311, 139, kBlack);
  s.DrawBox(227, 45, 311, 139, kWhite);
  struct Line {
    int a, b, c;  // 0: any symbol
    bool or_bar;  // the third may also be a bar
  };
  constexpr Line kLines[] = {{kSeven, kSeven, kSeven, false},
                             {kBar, kBar, kBar, false},
                             {kBell, kBell, kBell, true},
                             {kPlum, kPlum, kPlum, true},
                             {kRedBall, kRedBall, kRedBall, true},
                             {kCherries, kCherries, 0, false},
                             {kCherries, 0, 0, false}};
  std::array<Mini, 8> minis{};
  for (int symbol = kCherries; symbol <= kSeven; ++symbol) minis[symbol] = Shrink(symbol);
  minis[kBar] = HalfBar();
  const PayoffTable& table = game.tables.payoff_table;
  int y = 48;
  for (const Line& line : kLines) {
    int x = 229;
    for (const int symbol : {line.a, line.b, line.c}) {
      if (symbol != 0) DrawMini(s, minis[symbol], x, y);
      x += kMiniW + 1;
    }
    if (line.or_bar) {
      // "or a bar": a slash and a small bar.
      s.DrawLine(x, y + kMiniH - 2, x + 3, y + 1, kWhite);
      s.FillBox(x + 5, y + 2, x + 13, y + 8, kWhite);
      s.FillBox(x + 6, y + 3, x + 12, y + 7, kBlack);
      s.FillBox(x + 7, y + 4, x + 11, y + 6, kWhite);
      s.FillBox(x + 8, y + 5, x + 10, y + 5, kBlack);
    }
    // The payout of the line as drawn, with symbols in the "any" places that add nothing;
    // a bar in third place must pay the same.
    const int b = line.b == 0 ? kRedBall : line.b;
    const int c = line.c == 0 ? (line.b == 0 ? kPlum : kRedBall) : line.c;
    const int pay = LinePayout(line.a, b, c, table);
    if (line.or_bar && LinePayout(line.a, b, kBar, table) != pay) {
      Fail("DrawChart", "a bar in third place does not pay " + std::to_string(pay));
    }
    const std::string figure = std::to_string(pay);
    PlotText(s, 311 - 8 * static_cast<int>(figure.size()), y + 2, figure, kWhite);
    y += kMiniH + 1;
  }
}

// A key cap: the key's name in black on a white cap with rounded corners, the text's row 0
// at (x, y); gives the x after the cap.
int KeyCap(Game& game, std::string_view key, int x, int y, int background) {
  Screen& s = game.screen;
  const int right = x + PixelTextWidth(key) + 2;
  s.FillBox(x, y - 1, right, y + 5, kWhite);
  for (const Point corner :
       {Point{x, y - 1}, Point{right, y - 1}, Point{x, y + 5}, Point{right, y + 5}}) {
    s.PlotPoint(corner.x, corner.y, background);
  }
  DrawPixelText(game, key, x + 2, y, kBlack);
  return right + 1;
}

void DrawKeys(Game& game) {
  Screen& s = game.screen;
  WholeScreen(s);
  // As far from the inner border below as from the chart above.
  s.FillBox(210, 144, 311, 192, kBlack);
  s.DrawBox(210, 144, 311, 192, kWhite);
  const struct {
    std::vector<std::string_view> keys;
    std::string_view action;
  } kKeys[] = {{{"ENTER"}, "COIN"},
               {{"SPACE"}, "SPIN"},
               {{"A", "S"}, "AUTOMODE"},
               {{"C"}, "CASHIER"},
               {{"Q"}, "QUIT"}};
  int y = 149;
  for (const auto& k : kKeys) {
    int x = 214;
    for (std::size_t i = 0; i < k.keys.size(); ++i) {
      if (i > 0) {
        s.DrawLine(x, y + 5, x + 3, y - 1, kWhite);  // A/S
        x += 5;
      }
      x = KeyCap(game, k.keys[i], x, y, kBlack);
    }
    DrawPixelText(game, k.action, 252, y, kCyan);
    y += 9;
  }
}

std::vector<std::uint8_t> DrawCabinet() {
  ScriptedMachine machine;
  Game game(machine, EditionC());
  machine.OpenScreen(ProfileId::C);
  LoadTablesC(game);
  DrawBody(game.screen);
  DrawTitle(game);
  DrawMoneyPanel(game);
  DrawReelWindow(game);
  DrawLamps(game);
  DrawChart(game);
  DrawKeys(game);
  return game.screen.pixels();
}

}  // namespace
}  // namespace slots::edition_c

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: cabinet_picture OUTPUT [PREVIEW.png]\n");
    return 2;
  }
  try {
    const std::vector<std::uint8_t> pixels = slots::edition_c::DrawCabinet();
    const std::vector<std::uint8_t> file = slots::EncodeScreenPicture(pixels);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "cabinet_picture: cannot write %s\n", argv[1]);
      return 1;
    }
    if (argc == 3) {
      // The preview is drawn from the file just written, as the program will load it.
      slots::ScriptedMachine machine;
      machine.OpenScreen(slots::ProfileId::C);
      slots::Screen& screen = machine.screen();
      screen.ShowPicture(slots::LoadPicture(argv[1], screen.pixels()), false);
      machine.SaveFrame(argv[2]);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "cabinet_picture: %s\n", error.what());
    return 1;
  }
  return 0;
}
