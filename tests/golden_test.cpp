// Whole screens of the three programs compared pixel by pixel with committed frames (the
// coin entry after start-up, the service or cashier menu, and the screen after a winning
// spin), and every reel symbol of each, cell by cell.
// Regenerate them on purpose with SLOTS_UPDATE_GOLDEN=1, and look at them before
// committing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "casino/symbols.h"
#include "edition_c/state.h"
#include "platform/palette.h"
#include "tests/drawing_fixture.h"
#include "tests/scenario.h"

namespace slots {
namespace {

struct Frame {
  const char* name;
  EditionId edition;
  std::vector<int> stops;  // forced stops of the first spin, if any
  std::vector<std::string> keys;
  bool at_last_pause = false;  // the screen at the last pause, not where the keys end
};

// Compares an RGB image with the committed one of that name, or writes it there when
// SLOTS_UPDATE_GOLDEN is set.
void ExpectGolden(const std::string& name, int width, int height,
                  const std::vector<std::uint8_t>& rgb) {
  const std::filesystem::path path =
      std::filesystem::path(SLOTS_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
  if (std::getenv("SLOTS_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(path.parent_path());
    WritePng(path.string(), width, height, rgb.data());
    return;
  }
  const RgbImage golden = ReadPng(path.string());
  ASSERT_EQ(golden.width, width) << name;
  ASSERT_EQ(golden.height, height) << name;
  int differing = 0;
  int first_x = -1;
  int first_y = -1;
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    if (rgb[i] != golden.rgb[i] || rgb[i + 1] != golden.rgb[i + 1] ||
        rgb[i + 2] != golden.rgb[i + 2]) {
      if (differing++ == 0) {
        first_x = static_cast<int>(i / 3) % width;
        first_y = static_cast<int>(i / 3) / width;
      }
    }
  }
  EXPECT_EQ(differing, 0) << name << ": first difference at (" << first_x << "," << first_y << ")";
}

// The pixels of `area` (the whole screen by default) as RGB rows.
std::vector<std::uint8_t> Rgb(const Screen& screen, std::optional<Rect> area = {}) {
  std::vector<std::uint8_t> all(screen.pixels().size() * 3);
  ScreenToRgb(screen, all.data());
  if (!area) return all;
  std::vector<std::uint8_t> part;
  for (int y = area->y1; y <= area->y2; ++y) {
    const auto row = all.begin() + (static_cast<std::ptrdiff_t>(y) * screen.width() + area->x1) * 3;
    part.insert(part.end(), row, row + (area->x2 - area->x1 + 1) * 3);
  }
  return part;
}

TEST(Golden, WholeScreens) {
  // Stops 12, 5, 3 put three red balls on the centre line: a win of 10 on one coin.
  const Frame frames[] = {
      {"a_coin_entry", EditionId::A, {}, {}},
      {"a_service_menu", EditionId::A, {}, {"C"}},
      {"a_after_win", EditionId::A, {12, 5, 3}, {" "}},
      {"b_coin_entry", EditionId::B, {}, {}},
      {"b_service_menu", EditionId::B, {}, {"C"}},
      {"b_after_win", EditionId::B, {12, 5, 3}, {" "}},
      // slots-c on its generated cabinet picture. Stops 6, 3, 1 put two cherries on the
      // centre line: with three coins the PAID box shows, all six lamps lit.
      {"c_coin_entry", EditionId::C, {}, {}},
      {"c_cashier_menu", EditionId::C, {}, {"C"}},
      {"c_after_win", EditionId::C, {6, 3, 1}, {"\r", "\r", "\r"}, true},
      // The same spin back at the coin entry, the lamps off again.
      {"c_after_spin", EditionId::C, {6, 3, 1}, {"\r", "\r", "\r"}},
  };
  for (const Frame& f : frames) {
    scenario::Scenario s(f.edition);
    edition_c::StateOf(s.game).cabinet_picture = SLOTS_CABINET_PICTURE;
    s.machine.ForceStops(f.stops);
    for (const auto& key : f.keys) s.machine.Answer(key);
    EXPECT_FALSE(s.Run()) << f.name;
    const Screen& screen = f.at_last_pause ? s.machine.pauses.back().screen : s.screen();
    ExpectGolden(f.name, screen.width(), screen.height(), Rgb(screen));
  }
}

// Every reel symbol of each edition as the reveal draws it, alone in the centre cell: only
// the cell is kept (51 x 31 pixels; edition C 31 x 23).
TEST(Golden, ReelSymbols) {
  for (EditionId id : {EditionId::A, EditionId::B, EditionId::C}) {
    // Edition C has no lemon.
    for (int symbol = id == EditionId::C ? 2 : 1; symbol <= 7; ++symbol) {
      DrawingGame g(id);
      g.SetCell(2, 2, symbol);
      g.game.record.spin.draw_symbol(g.game, symbol);
      const Rect cell = g.screen().viewport();
      const std::string name =
          std::string("symbols/") + "abc"[static_cast<int>(id)] + "_" + std::to_string(symbol);
      ExpectGolden(name, cell.x2 - cell.x1 + 1, cell.y2 - cell.y1 + 1,
                   Rgb(g.machine.screen(), cell));
    }
  }
}

}  // namespace
}  // namespace slots
