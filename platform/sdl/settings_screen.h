#pragma once
// The window's settings screen (F1): what the player can set, each change made at once, and
// every key of the window and of the game. The window draws it over the picture in the
// screen's own font, cells and colours, into a copy of the screen's pixels, never into the
// game's screen; the game is held while it is open. Arrows (or a gamepad's d-pad) move and
// change, Enter changes or chooses, Esc goes back, F1 closes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "platform/sdl/look.h"
#include "platform/sdl/sdl_options.h"

namespace slots {

// What the settings screen shows and changes of the window and the sound.
struct SettingsValues {
  Look look = Look::Sharp;
  bool monochrome = false;  // the screen has a phosphor to choose
  Phosphor phosphor = Phosphor::Amber;
  std::vector<int> scales;  // the whole scales of the 4:3 picture that fit the desktop
  int scale = 0;            // the window's scale now; 0 when it is not a whole one
  int window_w = 0;         // the window's size now
  int window_h = 0;
  bool fullscreen = false;
  int volume = 100;  // 0 to 100
  bool muted = false;
};

// A key on the settings screen, from the keyboard or a gamepad.
enum class MenuKey { None, Up, Down, Left, Right, Enter, Back };

// What a key on the settings screen changed.
enum class SettingsChange { None, Moved, Look, Phosphor, Scale, Fullscreen, Volume, Mute, Closed };

// The settings screen's lines as drawn: one line of text in one of the roles below.
struct SettingsLine {
  enum class Role { Title, Text, Item, Chosen, Note };
  std::string text;
  Role role = Role::Text;
};

class SettingsScreen {
 public:
  // The volume's step on the screen.
  static constexpr int kVolumeStep = 10;

  // `game_keys`: the game's own keys, listed after the window's.
  explicit SettingsScreen(std::vector<KeyLine> game_keys = {});

  bool is_open() const { return open_; }
  void Open();
  void Close() { open_ = false; }

  // Takes `key`, changing `values` as it asks; gives what it changed.
  SettingsChange Take(MenuKey key, SettingsValues& values);

  // The lines of the page showing, at most `width` characters each.
  std::vector<SettingsLine> Lines(const SettingsValues& values, int width) const;
  // Draws the page over `pixels`, a screen of `profile` (colour indices), in a box at its
  // middle; what lies outside the box stays as it was.
  void Draw(const SettingsValues& values, const Profile& profile,
            std::vector<std::uint8_t>& pixels) const;
  // Gives the colours the drawing uses their places in `colours`, the screen's (0xRRGGBB),
  // leaving those the screen itself uses as they are.
  static void AddColours(ProfileId profile, std::array<std::uint32_t, 16>& colours);

  // The window's keys, as the screen and the help list them.
  static std::vector<KeyLine> WindowKeys(bool monochrome);

  bool showing_keys() const { return keys_page_; }
  int chosen() const { return chosen_; }

 private:
  enum class Item { Look, Phosphor, Size, Fullscreen, Volume, Sound, Keys, Back };
  std::vector<Item> Items(const SettingsValues& values) const;
  SettingsChange Change(Item item, int step, SettingsValues& values) const;

  std::vector<KeyLine> game_keys_;
  bool open_ = false;
  bool keys_page_ = false;  // the list of keys shows, not the settings
  int chosen_ = 0;          // the item chosen on the settings page
};

}  // namespace slots
