// The settings screen as a model and a drawing, without a window: each key changes what it
// should, the pages list every setting and key, and the drawing puts the screen's own glyphs
// in a box over the pixels, leaving the rest as it was.

#include "platform/sdl/settings_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/font.h"

namespace slots {
namespace {

SettingsValues Values(bool monochrome) {
  SettingsValues v;
  v.monochrome = monochrome;
  v.scales = {1, 2, 3};
  v.scale = 2;
  v.window_w = 1280;
  v.window_h = 960;
  v.volume = 100;
  return v;
}

std::string Page(const SettingsScreen& screen, const SettingsValues& values, int width = 44) {
  std::string text;
  for (const SettingsLine& line : screen.Lines(values, width)) text += line.text + "\n";
  return text;
}

TEST(SettingsScreenTest, EachKeyChangesItsSettingAndSaysWhat) {
  struct Step {
    MenuKey key;
    SettingsChange change;
  };
  SettingsScreen screen(std::vector<KeyLine>{{"Space", "spin"}});
  SettingsValues v = Values(true);
  screen.Open();
  // Down the items of the monochrome screen: look, phosphor, size, full screen, volume,
  // sound, keys, back; each changed in turn.
  const std::vector<Step> steps = {
      {MenuKey::Right, SettingsChange::Look},  {MenuKey::Enter, SettingsChange::Look},
      {MenuKey::Down, SettingsChange::Moved},  {MenuKey::Right, SettingsChange::Phosphor},
      {MenuKey::Down, SettingsChange::Moved},  {MenuKey::Right, SettingsChange::Scale},
      {MenuKey::Down, SettingsChange::Moved},  {MenuKey::Enter, SettingsChange::Fullscreen},
      {MenuKey::Down, SettingsChange::Moved},  {MenuKey::Left, SettingsChange::Volume},
      {MenuKey::Left, SettingsChange::Volume}, {MenuKey::Right, SettingsChange::Volume},
      {MenuKey::Down, SettingsChange::Moved},  {MenuKey::Enter, SettingsChange::Mute},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(screen.Take(steps[i].key, v), steps[i].change) << "step " << i;
  }
  EXPECT_EQ(v.look, Look::Scanlines);
  EXPECT_EQ(v.phosphor, Phosphor::Green);
  EXPECT_EQ(v.scale, 3);
  EXPECT_TRUE(v.fullscreen);
  EXPECT_EQ(v.volume, 90);
  EXPECT_TRUE(v.muted);
  // At the loudest, louder changes nothing; the keys page opens and goes back; Back to the
  // game closes.
  v.volume = 100;
  screen.Take(MenuKey::Up, v);
  EXPECT_EQ(screen.Take(MenuKey::Right, v), SettingsChange::None);
  screen.Take(MenuKey::Down, v);
  screen.Take(MenuKey::Down, v);
  EXPECT_EQ(screen.Take(MenuKey::Enter, v), SettingsChange::Moved);
  EXPECT_TRUE(screen.showing_keys());
  EXPECT_EQ(screen.Take(MenuKey::Back, v), SettingsChange::Moved);
  EXPECT_FALSE(screen.showing_keys());
  EXPECT_TRUE(screen.is_open());
  screen.Take(MenuKey::Down, v);
  EXPECT_EQ(screen.Take(MenuKey::Enter, v), SettingsChange::Closed);
  EXPECT_FALSE(screen.is_open());
  EXPECT_EQ(screen.Take(MenuKey::Enter, v), SettingsChange::None) << "a closed screen";
  // Esc closes from anywhere on the settings page; Up from the top goes round to the end.
  screen.Open();
  EXPECT_EQ(screen.Take(MenuKey::Up, v), SettingsChange::Moved);
  EXPECT_EQ(screen.Take(MenuKey::Enter, v), SettingsChange::Closed);
  screen.Open();
  EXPECT_EQ(screen.Take(MenuKey::Back, v), SettingsChange::Closed);
}

TEST(SettingsScreenTest, TheColourScreensHaveNoPhosphorToChoose) {
  SettingsScreen screen;
  SettingsValues v = Values(false);
  screen.Open();
  screen.Take(MenuKey::Down, v);
  EXPECT_EQ(screen.Take(MenuKey::Right, v), SettingsChange::Scale);
  EXPECT_EQ(Page(screen, v).find("Phosphor"), std::string::npos);
}

TEST(SettingsScreenTest, ThePagesShowEverySettingAndEveryKey) {
  SettingsScreen screen(std::vector<KeyLine>{{"Enter", "insert a coin"}, {"Q", "quit at once"}});
  SettingsValues v = Values(true);
  v.volume = 60;
  v.scale = 0;
  v.window_w = 1000;
  v.window_h = 750;
  screen.Open();
  const std::string settings = Page(screen, v);
  for (const char* shown : {"SETTINGS", "Look", "sharp", "Phosphor", "amber", "Window size",
                            "1000x750", "Full screen", "off", "Volume",
                            "\xDB\xDB\xDB\xDB\xDB\xDB"
                            "\xB0\xB0\xB0\xB0 60",
                            "Sound", "on", "Keys", "Back to the game", "F1"}) {
    EXPECT_NE(settings.find(shown), std::string::npos) << shown << " in\n" << settings;
  }
  // The chosen line has its arrows.
  EXPECT_NE(settings.find("\x11 sharp \x10"), std::string::npos) << settings;
  for (int i = 0; i < 6; ++i) screen.Take(MenuKey::Down, v);
  screen.Take(MenuKey::Enter, v);
  ASSERT_TRUE(screen.showing_keys());
  const std::string keys = Page(screen, v);
  for (const KeyLine& key : SettingsScreen::WindowKeys(true)) {
    EXPECT_NE(keys.find(key.key), std::string::npos) << key.key << " in\n" << keys;
    EXPECT_NE(keys.find(key.does), std::string::npos) << key.does << " in\n" << keys;
  }
  for (const char* shown : {"Alt+P", "insert a coin", "quit at once", "Alt+Enter", "F12"}) {
    EXPECT_NE(keys.find(shown), std::string::npos) << shown << " in\n" << keys;
  }
  // The colour screens have no phosphor key to list.
  EXPECT_EQ(Page(screen, Values(false)).find("Alt+P"), std::string::npos);
}

// The drawing on each screen: the box inside the screen, its lines in the screen's own
// glyphs, and every pixel outside the box as the game left it.
TEST(SettingsScreenTest, DrawsTheScreensOwnGlyphsInABoxOverThePixels) {
  for (const ProfileId id : {ProfileId::A, ProfileId::B, ProfileId::C}) {
    const Profile& profile = GetProfile(id);
    SCOPED_TRACE(profile.width);
    SettingsScreen screen(std::vector<KeyLine>{{"Enter", "insert a coin"},
                                               {"Space", "spin"},
                                               {"A", "automatic play"},
                                               {"S", "stop automatic play"},
                                               {"C", "the cashier menu"},
                                               {"Up, Down", "move in the menu"},
                                               {"Q", "quit at once"}});
    screen.Open();
    SettingsValues v = Values(id == ProfileId::B);
    const std::vector<std::uint8_t> game(static_cast<std::size_t>(profile.width) * profile.height,
                                         2);
    for (const bool keys : {false, true}) {
      if (keys) {
        for (int i = 0; i < (id == ProfileId::B ? 6 : 5); ++i) screen.Take(MenuKey::Down, v);
        screen.Take(MenuKey::Enter, v);
        ASSERT_TRUE(screen.showing_keys());
      }
      std::vector<std::uint8_t> pixels = game;
      screen.Draw(v, profile, pixels);
      // The box: the rows and columns that changed, within the screen, and not all of it.
      int top = profile.height, bottom = 0, left = profile.width, right = 0;
      for (int y = 0; y < profile.height; ++y) {
        for (int x = 0; x < profile.width; ++x) {
          if (pixels[y * profile.width + x] == 2) continue;
          top = std::min(top, y);
          bottom = std::max(bottom, y + 1);
          left = std::min(left, x);
          right = std::max(right, x + 1);
        }
      }
      ASSERT_LT(left, right);
      EXPECT_GT(left, 0);
      EXPECT_LT(right, profile.width);
      EXPECT_EQ((right - left) % profile.cell_w, 0);
      EXPECT_EQ((bottom - top) % profile.cell_h, 0);
      // Every line fits in the box: the last line's text is drawn (the page's notes).
      const std::vector<SettingsLine> lines = screen.Lines(v, (right - left) / profile.cell_w - 4);
      EXPECT_LE(static_cast<int>(lines.size()) + 2, (bottom - top) / profile.cell_h);
      // And no line is cut short: each as it would be without a limit fits across.
      for (SettingsLine line : screen.Lines(v, 1000)) {
        while (!line.text.empty() && line.text.back() == ' ') line.text.pop_back();
        if (line.role != SettingsLine::Role::Text && line.role != SettingsLine::Role::Item &&
            line.role != SettingsLine::Role::Chosen) {
          line.text.erase(0, line.text.find_first_not_of(' '));  // centred
        }
        EXPECT_LE(static_cast<int>(line.text.size()), (right - left) / profile.cell_w - 4)
            << "'" << line.text << "'";
      }
      // The box's top left corner is the code page's double-line corner, in the font.
      const std::uint8_t* corner = GlyphOf(id, 0xC9);
      const int ground = pixels[top * profile.width + left + 1];
      for (int y = 0; y < profile.cell_h; ++y) {
        for (int x = 0; x < 8; ++x) {
          const bool lit = (corner[y] >> (7 - x)) & 1;
          EXPECT_EQ(pixels[(top + y) * profile.width + left + x] != ground, lit)
              << "corner row " << y << " column " << x;
        }
      }
    }
  }
}

TEST(SettingsScreenTest, ColoursAreAddedOnlyWhereTheScreenLeavesRoom) {
  std::array<std::uint32_t, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[i] = 0x010101u * i;
  const auto before = colours;
  SettingsScreen::AddColours(ProfileId::A, colours);
  EXPECT_EQ(colours, before) << "the colour screen's sixteen colours are its own";
  SettingsScreen::AddColours(ProfileId::C, colours);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(colours[i], before[i]) << i;
  EXPECT_EQ(colours[9], 0x0000AAu);
  colours = before;
  colours[0] = 0x000000;
  colours[1] = 0xFFB400;
  SettingsScreen::AddColours(ProfileId::B, colours);
  EXPECT_EQ(colours[1], 0xFFB400u);
  EXPECT_EQ(colours[8], 0x7F5A00u);
}

}  // namespace
}  // namespace slots
