// Edition C's cabinet picture as the build draws it: what slots-c relies on when it draws
// over it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "edition_c/cashier.h"
#include "edition_c/edition.h"
#include "edition_c/layout.h"
#include "edition_c/reels.h"
#include "edition_c/state.h"
#include "game/edition.h"
#include "platform/picture.h"
#include "platform/scripted/scripted_machine.h"
#include "play/rules.h"

namespace slots::edition_c {
namespace {

class CabinetPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    screen_.OpenScreen(ProfileId::C);
    screen_.FillBox(0, 0, 319, 199, kMagenta);  // nothing of this may show through
    screen_.ShowPicture(LoadPicture(SLOTS_CABINET_PICTURE, screen_.pixels()), false);
  }
  Screen screen_;
};

TEST_F(CabinetPictureTest, IsAWholeScreenPicture) {
  std::ifstream in(SLOTS_CABINET_PICTURE, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  ASSERT_EQ(bytes.size(), 7u + 16192u);
  EXPECT_EQ(bytes[0], 253);
  EXPECT_EQ(bytes[5] | bytes[6] << 8, 16192);
}

// The boxes the program shows over the picture.
constexpr struct {
  const char* name;
  Rect box;
} kBoxes[] = {{"opening", kOpeningBox},     {"raise marker", kRaiseMarkerBox},
              {"cashier", kCashierMenuBox}, {"win", kWinBox},
              {"big win", kBigWinBox},      {"coin", kCoinBox},
              {"automode", kAutomodeBox}};

// Every box is shown and removed with its one-pixel frame; the picture under it is the
// cyan it leaves behind, so a removed box leaves no trace.
TEST_F(CabinetPictureTest, CyanUnderEveryBoxAndItsFrame) {
  for (const auto& b : kBoxes) {
    int wrong = 0;
    for (int y = b.box.y1 - 1; y <= b.box.y2 + 1; ++y) {
      for (int x = b.box.x1 - 1; x <= b.box.x2 + 1; ++x) {
        if (screen_.Pixel(x, y) != kCyan && wrong++ == 0) {
          ADD_FAILURE() << b.name << " box: colour " << int{screen_.Pixel(x, y)} << " at (" << x
                        << "," << y << ")";
        }
      }
    }
    EXPECT_EQ(wrong, 0) << b.name << " box";
  }
}

// The money figures are five cells printed white on black; before the first figure is
// printed, and around a shorter one, the cells are black already.
TEST_F(CabinetPictureTest, MoneyFiguresSitOnBlack) {
  const EditionValues& e = EditionC().values;
  for (const int row :
       {e.money.credits_row, e.money.plays_row, e.money.payoffs_row, e.money.marker_row}) {
    const int x1 = 8 * (e.money.col - 1), y1 = 8 * (row - 1);
    for (int y = y1; y < y1 + 8; ++y) {
      for (int x = x1; x < x1 + 5 * 8; ++x) {
        ASSERT_EQ(screen_.Pixel(x, y), kBlack) << "row " << row << " at (" << x << "," << y << ")";
      }
    }
  }
}

// The pixels strictly inside a lamp's corners, in screen coordinates.
Rect InsideOf(const Triangle& t) {
  return {kLampViewport.x1 + std::min(t.tip.x, t.upper.x) + 1, kLampViewport.y1 + t.upper.y + 1,
          kLampViewport.x1 + std::max(t.tip.x, t.upper.x) - 1, kLampViewport.y1 + t.lower.y - 1};
}

// Checks that `screen` differs from `before` only by white pixels turned magenta inside
// `lamps`, and that each of them has at least 9 such pixels: the whole inside of the lamp.
void ExpectOnlyLampsLit(const Screen& screen, const std::vector<std::uint8_t>& before,
                        const std::vector<Rect>& lamps) {
  std::vector<int> lit(lamps.size());
  int wrong = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int was = before[y * 320 + x], now = screen.Pixel(x, y);
      if (now == was) continue;
      bool inside = false;
      for (std::size_t i = 0; i < lamps.size(); ++i) {
        const Rect& r = lamps[i];
        if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2) inside = true, ++lit[i];
      }
      if ((!inside || was != kWhite || now != kMagenta) && wrong++ == 0) {
        ADD_FAILURE() << "(" << x << "," << y << ") went from " << was << " to " << now;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels changed outside the lamps";
  for (std::size_t i = 0; i < lamps.size(); ++i) {
    EXPECT_GE(lit[i], 9) << "the lamp inside (" << lamps[i].x1 << "," << lamps[i].y1
                         << ") is not lit in full";
  }
}

// Each lamp is a white fill in a black outline that is closed, so a fill from the lamp's
// point stays inside the triangle, and that is exactly the outline the program draws when
// it lights the lamp: lighting and clearing the lamps leaves the picture as it was.
TEST_F(CabinetPictureTest, LampsAreClosedTrianglesWhereTheProgramLightsThem) {
  ScriptedMachine machine;
  Game game(machine, EditionC());
  machine.OpenScreen(ProfileId::C);
  edition_c::StateOf(game).cabinet_picture = SLOTS_CABINET_PICTURE;
  LoadCabinetPicture(game);
  Screen& screen = game.screen;
  const std::vector<std::uint8_t> picture = screen.pixels();

  screen.SetViewport(kLampViewport.x1, kLampViewport.y1, kLampViewport.x2, kLampViewport.y2);
  for (int coin = 1; coin <= 3; ++coin) {
    const LampPair pair = LampsOfCoin(coin);
    for (const Triangle& t : {pair.left, pair.right}) {
      SCOPED_TRACE("fill from the point of a lamp of coin " + std::to_string(coin));
      screen.FillArea(t.inside.x, t.inside.y, kMagenta, kBlack);
      ExpectOnlyLampsLit(screen, picture, {InsideOf(t)});
      screen.FillArea(t.inside.x, t.inside.y, kWhite, kBlack);
    }
  }

  for (int coin = 1; coin <= 3; ++coin) {
    SCOPED_TRACE("lamps of coin " + std::to_string(coin));
    LightPaylineLampC(game, coin);
    const LampPair pair = LampsOfCoin(coin);
    ExpectOnlyLampsLit(screen, picture, {InsideOf(pair.left), InsideOf(pair.right)});
    ClearPaylineLampsC(game);
    EXPECT_EQ(screen.pixels(), picture) << "clearing the lamps does not restore the picture";
  }
}

// The symbol the picture shows in the cell of (row, reel), told by drawing every symbol
// there as the reveal does (the cell filled in the symbol's colour, framed black); none
// when no drawing matches the cell and its frame pixel for pixel.
std::optional<int> SymbolIn(const Screen& picture, int row, int reel) {
  for (int symbol = 2; symbol <= 7; ++symbol) {
    ScriptedMachine machine;
    Game game(machine, EditionC());
    machine.OpenScreen(ProfileId::C);
    LoadTablesC(game);
    const Tables& t = game.tables;
    const Rect cell{t.reel_left[reel], t.row_top[row], t.reel_right[reel], t.row_bottom[row]};
    game.screen.SetViewport(cell.x1, cell.y1, cell.x2, cell.y2, t.symbol_colours[symbol], kBlack);
    DrawSymbolC(game, symbol);
    bool same = true;
    for (int y = cell.y1 - 1; y <= cell.y2 + 1 && same; ++y) {
      for (int x = cell.x1 - 1; x <= cell.x2 + 1 && same; ++x) {
        same = picture.Pixel(x, y) == game.screen.Pixel(x, y);
      }
    }
    if (same) return symbol;
  }
  return std::nullopt;
}

// The reels at rest, as the picture shows them at the start and after every NEW until the
// first spin, are a window the strips can stop at, and it pays nothing on any line.
TEST_F(CabinetPictureTest, ReelsRestOnAWindowThatPaysNothing) {
  ReelWindow window{};
  for (int row = 1; row <= 3; ++row) {
    for (int reel = 1; reel <= 3; ++reel) {
      const std::optional<int> symbol = SymbolIn(screen_, row, reel);
      ASSERT_TRUE(symbol.has_value()) << "no symbol in row " << row << ", reel " << reel;
      window[row][reel] = static_cast<Integer>(*symbol);
    }
  }
  ScriptedMachine machine;
  Game game(machine, EditionC());
  LoadTablesC(game);
  const Tables& t = game.tables;
  for (int reel = 1; reel <= 3; ++reel) {
    bool stops_there = false;
    for (int stop = 1; stop <= kStripLength; ++stop) {
      ReelWindow column{};
      SetWindowColumn(column, t.reel_strips, reel, stop);
      stops_there =
          stops_there || (column[1][reel] == window[1][reel] &&
                          column[2][reel] == window[2][reel] && column[3][reel] == window[3][reel]);
    }
    EXPECT_TRUE(stops_there) << "reel " << reel << " cannot stop showing " << window[1][reel]
                             << ", " << window[2][reel] << ", " << window[3][reel];
  }
  for (int coin = 1; coin <= kPaylines; ++coin) {
    const int row = PaylineRow(coin);
    EXPECT_EQ(LinePayout(window[row][1], window[row][2], window[row][3], t.payoff_table), 0)
        << "row " << row << " shows " << window[row][1] << ", " << window[row][2] << ", "
        << window[row][3];
  }
}

// The picture's white inner border keeps a margin of two cyan pixels all round: nothing of
// the picture touches it, and no box the program shows reaches into the margin.
TEST_F(CabinetPictureTest, NothingTouchesTheInnerBorder) {
  constexpr int kMargin = 2;
  // The border, found from the middle of each edge inwards.
  const auto first_white = [&](int x, int y, int dx, int dy) {
    while (screen_.Pixel(x, y) != kWhite) x += dx, y += dy;
    return dx != 0 ? x : y;
  };
  const Rect border{first_white(0, 100, 1, 0), first_white(160, 0, 0, 1),
                    first_white(319, 100, -1, 0), first_white(160, 199, 0, -1)};
  const Rect inside{border.x1 + 1, border.y1 + 1, border.x2 - 1, border.y2 - 1};
  const Rect clear{inside.x1 + kMargin, inside.y1 + kMargin, inside.x2 - kMargin,
                   inside.y2 - kMargin};
  const auto within = [](const Rect& r, int x, int y) {
    return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
  };
  int wrong = 0;
  for (int y = border.y1; y <= border.y2; ++y) {
    for (int x = border.x1; x <= border.x2; ++x) {
      const int expected = !within(inside, x, y) ? kWhite : !within(clear, x, y) ? kCyan : -1;
      if (expected >= 0 && screen_.Pixel(x, y) != expected && wrong++ == 0) {
        ADD_FAILURE() << "(" << x << "," << y << ") has colour " << int{screen_.Pixel(x, y)}
                      << ", the border and its margin " << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  for (const auto& b : kBoxes) {
    // The box with its frame.
    EXPECT_TRUE(within(clear, b.box.x1 - 1, b.box.y1 - 1) &&
                within(clear, b.box.x2 + 1, b.box.y2 + 1))
        << b.name << " box reaches into the margin of the border at (" << border.x1 << ","
        << border.y1 << ")-(" << border.x2 << "," << border.y2 << ")";
  }
}

}  // namespace
}  // namespace slots::edition_c
