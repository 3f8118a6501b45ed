/*
 * Runs a menu laid over the game's picture: it turns keys into changed settings and paints the
 * page as character cells into a buffer of colour indices. Take edits a SettingsValues that the
 * caller has filled with the present state and reports the kind of change; applying it to the
 * window or sound is left to the caller. Items decides which rows exist and in what order, and
 * Take and Lines both go by it, so chosen_ means the same row to each. Draw paints what Lines
 * returns with the inks of InksOf, and the palette shown with it must have been through
 * AddColours.
 */
#include "platform/sdl/settings_screen.h"

#include <algorithm>

#include "platform/font.h"

namespace slots {

namespace {

// The widest the box grows, in characters, and the label's column.
constexpr int kMostWidth = 50;
// The longest labels with a value, "Window size" and "Full screen", have 11 characters, so two
// blanks at least part them from the value.
constexpr int kLabelWidth = 13;

// The code page's characters the box is drawn with.
constexpr std::uint8_t kTopLeft = 0xC9;
constexpr std::uint8_t kTopRight = 0xBB;
constexpr std::uint8_t kBottomLeft = 0xC8;
constexpr std::uint8_t kBottomRight = 0xBC;
constexpr std::uint8_t kAcross = 0xCD;
constexpr std::uint8_t kDown = 0xBA;
// Characters are drawn by their number in the font, so 0x11 and 0x10 stand for glyphs here, not
// control codes.
constexpr char kLeftArrow = '\x11';
constexpr char kRightArrow = '\x10';
// Where char is signed these two are negative; Draw casts to std::uint8_t before looking up the
// glyph, which brings 0xDB and 0xB0 back.
constexpr char kFullBlock = '\xDB';
constexpr char kLightShade = '\xB0';

// The colours of the drawing, by role: places in the screen's colours. On the colour screen
// the period's own text colours (blue ground, white text, yellow titles, a cyan bar); on the
// others, places their screens leave unused.
struct Inks {
  int ground, text, title, bar, bar_text, note;
};

// The numbers are palette places, not colours. With only two shades to work with, the B screen
// marks the chosen row by swapping them: ink 0 on ground 1.
Inks InksOf(ProfileId profile) {
  switch (profile) {
    case ProfileId::A:
      return {1, 15, 14, 3, 0, 7};
    case ProfileId::B:
      return {0, 1, 1, 1, 0, 8};  // dark glass, lit phosphor, half lit (AddColours)
    case ProfileId::C:
      break;
  }
  // AddColours sets all six of these places for this screen; a place changed here has to be
  // changed there too.
  return {9, 15, 14, 11, 8, 7};
}

// Cuts as well as pads, to exactly `width` characters, which must not be negative. The cut comes
// first, since the unsigned subtraction below would wrap round for a longer text.
std::string Padded(std::string text, int width) {
  if (static_cast<int>(text.size()) > width) text.resize(static_cast<std::size_t>(width));
  text.append(static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string OnOff(bool on) { return on ? "on" : "off"; }

// Ten cells, each lit when its lower edge lies below the volume: 30 lights cells 0, 1 and 2 and
// leaves seven shaded, 35 would light a fourth, and 0 lights none.
std::string VolumeBar(int volume) {
  std::string bar;
  for (int i = 0; i < 100 / SettingsScreen::kVolumeStep; ++i) {
    bar += i * SettingsScreen::kVolumeStep < volume ? kFullBlock : kLightShade;
  }
  return bar + " " + std::to_string(volume);
}

// A scale of 0 means the window is no whole multiple, so its size in pixels is shown instead.
std::string SizeText(const SettingsValues& values) {
  if (values.scale > 0) return std::to_string(values.scale) + "x";
  return std::to_string(values.window_w) + "x" + std::to_string(values.window_h);
}

// The next (step 1) or previous (-1) of `all` after `now`, round the end.
template <typename T>
T Step(const std::vector<T>& all, T now, int step) {
  // `now` may be missing from the list, as scale 0 is. The start is then chosen so that a step
  // forward lands on the first entry and a step back on the last: with {1, 2, 3} and 0, Right
  // gives 1 and Left gives 3.
  const auto at = std::find(all.begin(), all.end(), now);
  const int n = static_cast<int>(all.size());
  const int i = at == all.end() ? (step > 0 ? -1 : 0) : static_cast<int>(at - all.begin());
  // In C++ the remainder of a negative number is negative, so n is added before the second
  // remainder: from 0 back by one of three, -1 becomes 2. An empty list would divide by zero;
  // callers must rule it out.
  return all[static_cast<std::size_t>(((i + step) % n + n) % n)];
}

}  // namespace

SettingsScreen::SettingsScreen(std::vector<KeyLine> game_keys) : game_keys_(std::move(game_keys)) {}

// Opening starts at the first item of the settings page, wherever the screen was left before.
void SettingsScreen::Open() {
  open_ = true;
  keys_page_ = false;
  chosen_ = 0;
}

// In 40 columns the box's text is 34 wide. A blank, the key padded to ten and another blank take
// 12, which leaves 22 characters for what a key does.
std::vector<KeyLine> SettingsScreen::WindowKeys(bool monochrome) {
  // Short enough for the 40 columns of the four-colour screen.
  std::vector<KeyLine> keys = {{"F1", "this screen"},
                               {"Alt+Enter", "full screen or not"},
                               {"Alt+M", "sound off or on"},
                               {"Alt+L", "the picture's look"}};
  if (monochrome) keys.push_back({"Alt+P", "the phosphor"});
  keys.push_back({"Pause", "hold the game"});
  keys.push_back({"F12", "save the picture"});
  keys.push_back({"F2", "speech on or off"});
  keys.push_back({"F3", "say it again"});
  keys.push_back({"F4", "read the screen"});
  return keys;
}

// The place in this list is what chosen_ counts. Phosphor, present on the monochrome screen alone,
// moves the rows after it down by one.
std::vector<SettingsScreen::Item> SettingsScreen::Items(const SettingsValues& values) const {
  std::vector<Item> items = {Item::Look};
  if (values.monochrome) items.push_back(Item::Phosphor);
  for (const Item item :
       {Item::Size, Item::Fullscreen, Item::Volume, Item::Sound, Item::Keys, Item::Back}) {
    items.push_back(item);
  }
  return items;
}

// Edits `values` and names the field changed; None means there is nothing to apply. The two-state
// items ignore `step`, so Left and Right do the same to them.
SettingsChange SettingsScreen::Change(Item item, int step, SettingsValues& values) const {
  switch (item) {
    case Item::Look:
      values.look = Step<Look>({Look::Sharp, Look::Smooth, Look::Scanlines}, values.look, step);
      return SettingsChange::Look;
    case Item::Phosphor:
      values.phosphor = Step<Phosphor>({Phosphor::Amber, Phosphor::Green, Phosphor::White},
                                       values.phosphor, step);
      return SettingsChange::Phosphor;
    case Item::Size: {
      // Step needs a list with something in it, so this test must stay ahead of it.
      if (values.scales.empty()) return SettingsChange::None;
      const int scale = Step(values.scales, values.scale, step);
      // A lone scale steps round to itself, which is no change for a window. In full screen it is
      // still reported, so that the caller sets the scale.
      if (scale == values.scale && !values.fullscreen) return SettingsChange::None;
      values.scale = scale;
      return SettingsChange::Scale;
    }
    case Item::Fullscreen:
      values.fullscreen = !values.fullscreen;
      return SettingsChange::Fullscreen;
    case Item::Volume: {
      // The volume stops at its ends instead of going round: 95 steps up to 100, and a further
      // step up reports None.
      const int volume = std::clamp(values.volume + step * kVolumeStep, 0, 100);
      if (volume == values.volume) return SettingsChange::None;
      values.volume = volume;
      return SettingsChange::Volume;
    }
    case Item::Sound:
      values.muted = !values.muted;
      return SettingsChange::Mute;
    case Item::Keys:
    case Item::Back:
      break;
  }
  return SettingsChange::None;
}

// `values` must hold the present settings, as each change is a step from them. A closed screen
// takes no key.
SettingsChange SettingsScreen::Take(MenuKey key, SettingsValues& values) {
  if (!open_ || key == MenuKey::None) return SettingsChange::None;
  if (keys_page_) {
    // The list of keys has nothing to choose: any key but a move goes back.
    if (key == MenuKey::Up || key == MenuKey::Down) return SettingsChange::None;
    // chosen_ was left alone, so the settings page comes back with the Keys row still chosen. Back
    // leaves this page first and closes the screen on a second press.
    keys_page_ = false;
    return SettingsChange::Moved;
  }
  const std::vector<Item> items = Items(values);
  const int n = static_cast<int>(items.size());
  // The list may have become shorter since the last key: with Phosphor it has eight rows, without
  // it seven, so a choice of 7 is brought back to 6.
  chosen_ = std::clamp(chosen_, 0, n - 1);
  const Item item = items[static_cast<std::size_t>(chosen_)];
  switch (key) {
    case MenuKey::Up:
      // Adding n - 1 steps back without going below zero: of seven rows, 0 goes to 6.
      chosen_ = (chosen_ + n - 1) % n;
      return SettingsChange::Moved;
    case MenuKey::Down:
      chosen_ = (chosen_ + 1) % n;
      return SettingsChange::Moved;
    case MenuKey::Left:
      return Change(item, -1, values);
    case MenuKey::Right:
      return Change(item, 1, values);
    case MenuKey::Enter:
      if (item == Item::Keys) {
        keys_page_ = true;
        return SettingsChange::Moved;
      }
      if (item == Item::Back) {
        open_ = false;
        return SettingsChange::Closed;
      }
      // Enter on a setting acts as Right does, so repeated presses go round the looks but stop at
      // full volume.
      return Change(item, 1, values);
    case MenuKey::Back:
      open_ = false;
      return SettingsChange::Closed;
    case MenuKey::None:
      break;
  }
  return SettingsChange::None;
}

std::vector<SettingsLine> SettingsScreen::Lines(const SettingsValues& values, int width) const {
  using Role = SettingsLine::Role;
  std::vector<SettingsLine> lines;
  // Blanks are put on the left alone: "SETTINGS" in 34 columns gets 13. A text wider than the line
  // gets none.
  const auto centred = [width](const std::string& text) {
    const int left = std::max(0, (width - static_cast<int>(text.size())) / 2);
    return std::string(static_cast<std::size_t>(left), ' ') + text;
  };
  if (keys_page_) {
    lines.push_back({centred("KEYS"), Role::Title});
    // As many lines as the monochrome screen's 24 rows hold in their frame.
    const auto list = [&](const char* heading, const std::vector<KeyLine>& keys) {
      // With just the title in the list no blank line is wanted; the second heading gets one to
      // part it from the first list.
      if (lines.size() > 1) lines.push_back({"", Role::Text});
      lines.push_back({heading, Role::Title});
      for (const KeyLine& key : keys) {
        std::string text(1, ' ');
        text += Padded(key.key, 10);
        text += ' ';
        text += key.does;
        lines.push_back({Padded(std::move(text), width), Role::Text});
      }
    };
    list("The window", WindowKeys(values.monochrome));
    list("The game", game_keys_);
    lines.push_back({centred("Esc or Enter: back"), Role::Note});
    return lines;
  }
  lines.push_back({centred("SETTINGS"), Role::Title});
  lines.push_back({"", Role::Text});
  const std::vector<Item> items = Items(values);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool chosen = static_cast<int>(i) == chosen_;
    std::string label;
    std::string value;
    switch (items[i]) {
      case Item::Look:
        label = "Look";
        value = NameOf(values.look);
        break;
      case Item::Phosphor:
        label = "Phosphor";
        value = NameOf(values.phosphor);
        break;
      case Item::Size:
        label = "Window size";
        value = SizeText(values);
        break;
      case Item::Fullscreen:
        label = "Full screen";
        value = OnOff(values.fullscreen);
        break;
      case Item::Volume:
        label = "Volume";
        value = VolumeBar(values.volume);
        break;
      case Item::Sound:
        label = "Sound";
        value = OnOff(!values.muted);
        break;
      case Item::Keys:
        label = "Keys...";
        break;
      case Item::Back:
        label = "Back to the game";
        break;
    }
    if (!value.empty()) {
      // The arrow and its blank take the same two columns as the blanks of an unchosen row, so a
      // value stays in place as the choice moves.
      value = chosen ? std::string(1, kLeftArrow) + " " + value + " " + kRightArrow : "  " + value;
    }
    // This blank line is no item. chosen_ therefore counts items, not lines, and is compared with
    // i instead of the line's place.
    if (items[i] == Item::Back) lines.push_back({"", Role::Text});
    std::string text(1, ' ');
    text += value.empty() ? label : Padded(label, kLabelWidth);
    text += value;
    lines.push_back({Padded(std::move(text), width), chosen ? Role::Chosen : Role::Item});
  }
  lines.push_back({"", Role::Text});
  lines.push_back({centred("Up, Down: choose"), Role::Note});
  lines.push_back({centred("Left, Right, Enter: change"), Role::Note});
  lines.push_back({centred("Esc or F1: back to the game"), Role::Note});
  return lines;
}

void SettingsScreen::Draw(const SettingsValues& values, const Profile& profile,
                          std::vector<std::uint8_t>& pixels) const {
  // The drawing below writes without checking bounds, so a buffer of another size is left
  // untouched.
  if (pixels.size() != static_cast<std::size_t>(profile.width) * profile.height) return;
  const int columns = profile.width / profile.cell_w;
  const int rows = profile.height / profile.cell_h;
  // 40 columns give a box of 38, and 80 give the full 50. The frame and a blank column on each
  // side take four, leaving 34 or 46 for text.
  const int box_w = std::min(columns - 2, kMostWidth);
  const std::vector<SettingsLine> lines = Lines(values, box_w - 4);
  // A blank row inside the frame above and below the text, where there is room for it.
  const int pad = static_cast<int>(lines.size()) + 4 <= rows ? 1 : 0;
  // Two rows go to the frame. On 24 rows, 15 lines get the blank rows and a box of 19, while 22
  // lines go without them and fill all 24.
  const int box_h = std::min(rows, static_cast<int>(lines.size()) + 2 + 2 * pad);
  // The box in cells, centred; its text two cells in from the frame's sides.
  const int left = (columns - box_w) / 2;
  const int top = (rows - box_h) / 2;
  const Inks inks = InksOf(profile.id);
  // Paints one character cell, writing ground as well as ink so that the picture beneath is
  // covered. Column and row must lie on the screen.
  const auto put = [&](int column, int row, std::uint8_t code, int ink, int ground) {
    const std::uint8_t* glyph = GlyphOf(profile.id, code);
    // The ninth column of a 9-pixel cell repeats the eighth for the line-drawing
    // characters, as the monochrome adapter did, and is ground for the rest.
    const bool repeat = code >= 0xC0 && code <= 0xDF;
    for (int y = 0; y < profile.cell_h; ++y) {
      // The start of pixel row y within the cell: whole pixel rows above it, then the cells to its
      // left. With 9-pixel cells, column 2 begins at pixel 18.
      std::uint8_t* out = pixels.data() +
                          static_cast<std::size_t>(row * profile.cell_h + y) * profile.width +
                          static_cast<std::size_t>(column) * profile.cell_w;
      for (int x = 0; x < profile.cell_w; ++x) {
        // The glyph's highest bit is its leftmost pixel, so x = 0 reads bit 7 and x = 7 reads bit
        // 0.
        const int bit = x < 8 ? (glyph[y] >> (7 - x)) & 1 : (repeat ? glyph[y] & 1 : 0);
        out[x] = static_cast<std::uint8_t>(bit ? ink : ground);
      }
    }
  };
  // The frame and the blank inside are painted first, which clears the whole box; the text goes
  // over it afterwards.
  for (int row = 0; row < box_h; ++row) {
    const bool edge = row == 0 || row == box_h - 1;
    for (int column = 0; column < box_w; ++column) {
      std::uint8_t code = ' ';
      if (edge) {
        code = column == 0           ? (row == 0 ? kTopLeft : kBottomLeft)
               : column == box_w - 1 ? (row == 0 ? kTopRight : kBottomRight)
                                     : kAcross;
      } else if (column == 0 || column == box_w - 1) {
        code = kDown;
      }
      put(left + column, top + row, code, inks.text, inks.ground);
    }
  }
  // Lines that would reach the bottom frame are left out. In a box of 24 rows without blank rows,
  // i runs to 21, so 22 lines show.
  for (int i = 0; i < static_cast<int>(lines.size()) && i + 1 + pad < box_h - 1; ++i) {
    const SettingsLine& line = lines[static_cast<std::size_t>(i)];
    int ink = inks.text;
    int ground = inks.ground;
    if (line.role == SettingsLine::Role::Title) ink = inks.title;
    if (line.role == SettingsLine::Role::Note) ink = inks.note;
    if (line.role == SettingsLine::Role::Chosen) {
      ink = inks.bar_text;
      ground = inks.bar;
    }
    // The full text width is painted even for a short line, so the bar of the chosen row has the
    // same length whatever its text.
    for (int c = 0; c < box_w - 4; ++c) {
      const char ch =
          c < static_cast<int>(line.text.size()) ? line.text[static_cast<std::size_t>(c)] : ' ';
      put(left + 2 + c, top + 1 + pad + i, static_cast<std::uint8_t>(ch), ink, ground);
    }
  }
}

// Must cover the places InksOf names beyond the screen's own colours. On the B screen it reads
// places 0 and 1, so those must be set beforehand, and it has to run again when the phosphor
// changes.
void SettingsScreen::AddColours(ProfileId profile, std::array<std::uint32_t, 16>& colours) {
  switch (profile) {
    case ProfileId::A:
      return;  // the period's sixteen colours are the screen's own
    case ProfileId::B: {
      // Half way between the dark glass and the lit phosphor, channel by channel.
      const std::uint32_t dark = colours[0];
      const std::uint32_t lit = colours[1];
      std::uint32_t half = 0;
      // Each channel is masked out before adding, so no carry runs into its neighbour: 0x10 and
      // 0xF0 give 0x80.
      for (const int shift : {0, 8, 16}) {
        half |= ((((dark >> shift) & 0xFF) + ((lit >> shift) & 0xFF)) / 2) << shift;
      }
      colours[8] = half;
      return;
    }
    case ProfileId::C:
      break;
  }
  // The four-colour screen's text mode had the sixteen colours: its places above four.
  colours[7] = 0xAAAAAA;
  // The bar's text needs black, and it gets a place of its own because places 0 to 3 stay as the
  // four-colour screen has them.
  colours[8] = 0x000000;
  colours[9] = 0x0000AA;
  colours[11] = 0x55FFFF;
  colours[14] = 0xFFFF55;
  colours[15] = 0xFFFFFF;
}

}  // namespace slots
