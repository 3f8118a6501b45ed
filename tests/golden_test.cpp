// Whole screens of the three programs compared pixel by pixel with committed frames: the
// coin entry after start-up, the service or cashier menu, and the screen after a winning
// spin.
// Regenerate them on purpose with SLOTS_UPDATE_GOLDEN=1, and look at them before
// committing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "tests/menu_scenario.h"

namespace slots {
namespace {

struct Frame {
  const char* name;
  EditionId edition;
  std::vector<int> stops;  // forced stops of the first spin, if any
  std::vector<std::string> keys;
  bool at_last_pause = false;  // the screen at the last pause, not where the keys end
};

void ExpectGolden(const Screen& screen, const std::string& name) {
  const std::string path = std::string(SLOTS_SOURCE_DIR) + "/tests/golden/" + name + ".png";
  std::vector<std::uint8_t> rgb(screen.pixels().size() * 3);
  ScreenToRgb(screen, rgb.data());
  if (std::getenv("SLOTS_UPDATE_GOLDEN") != nullptr) {
    WritePng(path, screen.width(), screen.height(), rgb.data());
    return;
  }
  const RgbImage golden = ReadPng(path);
  ASSERT_EQ(golden.width, screen.width()) << name;
  ASSERT_EQ(golden.height, screen.height()) << name;
  int differing = 0;
  int first_x = -1;
  int first_y = -1;
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    if (rgb[i] != golden.rgb[i] || rgb[i + 1] != golden.rgb[i + 1] ||
        rgb[i + 2] != golden.rgb[i + 2]) {
      if (differing++ == 0) {
        first_x = static_cast<int>(i / 3) % screen.width();
        first_y = static_cast<int>(i / 3) / screen.width();
      }
    }
  }
  EXPECT_EQ(differing, 0) << name << ": first difference at (" << first_x << "," << first_y << ")";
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
  };
  for (const Frame& f : frames) {
    scenario::Scenario s(f.edition);
    s.game.cabinet_picture = SLOTS_CABINET_PICTURE;
    s.machine.ForceStops(f.stops);
    for (const auto& key : f.keys) s.machine.Answer(key);
    EXPECT_FALSE(s.Run()) << f.name;
    ExpectGolden(f.at_last_pause ? s.machine.pauses.back().screen : s.screen(), f.name);
  }
}

}  // namespace
}  // namespace slots
