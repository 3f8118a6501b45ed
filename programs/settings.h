#pragma once
// The settings a player keeps between runs: one small text file of "key = value" lines in
// $XDG_CONFIG_HOME/slots/settings (~/.config/slots/settings without it), shared by the three
// programs:
//
//   mute = yes | no            the sound off
//   fullscreen = yes | no      full screen
//   size = WIDTHxHEIGHT        the window's size, in pixels
//   look = sharp | smooth | scanlines
//   phosphor = amber | green | white   (slots-b's monochrome screen)
//   speech = yes | no          the game's words said through the desktop's speech service
//   speech-rate = -100..100    how fast they are said (0: the service's normal rate)
//
// Blank lines and lines beginning with '#' are skipped. An option on the command line wins
// over the file for its run; a change made in play (Alt+M, Alt+Enter, a resized window) is
// written back at once, atomically (a temporary file renamed over the old one). A damaged
// line is passed over alone, with one line on standard error, and every good line is still
// used; a write changes only the lines of the settings that changed, so the player's own
// lines, comments, lines it could not read and keys of a later version stay as they were.
// A file that cannot be read at all is ignored with one line, and left as it is.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/sdl_options.h"

namespace slots {

// The largest settings file read; a larger one is damaged.
inline constexpr std::size_t kLargestSettingsFile = 4096;
// The largest window side a size may give.
inline constexpr int kLargestWindowSide = 16384;

struct Settings {
  std::optional<bool> mute;
  std::optional<bool> fullscreen;
  std::optional<int> width;  // width and height come together
  std::optional<int> height;
  std::optional<std::string> look;
  std::optional<std::string> phosphor;
  std::optional<bool> speech;
  std::optional<int> speech_rate;
  bool operator==(const Settings&) const = default;
};

// Sets `key` to `value` in `settings`; gives what is wrong with them ("unknown key
// 'speed'", "'loud' is not yes or no"), or "" when they were taken.
std::string SetSetting(Settings& settings, std::string_view key, std::string_view value);

// The settings in `text`, every good line's; `problems` says what is wrong with each bad
// line, in order ("line 3: ...").
struct ParsedSettings {
  Settings settings;
  std::vector<std::string> problems;
};
ParsedSettings ParseSettings(std::string_view text);

// The text of a new file: one line per setting that has a value.
std::string FormatSettings(const Settings& settings);

// `text` (a file's lines) with `settings` written into it: the line of each setting that
// has a value says that value (the first line of its key, the others of that key
// dropped), a setting the text lacks is added at its end, and every other line stays as it
// was: comments, blank lines, lines it cannot read, unknown keys.
std::string MergeSettings(std::string_view text, const Settings& settings);

// Where the settings are kept: the file "settings" in the system's settings folder
// (system::SettingsFolder); none when the system names no such folder.
std::optional<std::filesystem::path> SettingsPath();

// Gives `options` the settings the command line did not set: full screen and mute where
// it did not ask for them, the window's size where it gave no scale, the look and the
// phosphor where it named none, speech where it said neither --speech nor --no-speech, the
// speech rate where it gave none.
void ApplySettings(const Settings& settings, SdlOptions& options);

// The settings file of one run. Reading it notes a problem on standard error (beginning
// with the program's name) and gives the defaults; each change made in play is written at
// once. A file that cannot be written is noted once, and play goes on.
class SettingsFile {
 public:
  SettingsFile(std::string program, std::filesystem::path path);

  // The settings in the file; empty (after one line on standard error) when it is damaged
  // or cannot be read, empty and silent when there is none yet.
  Settings Read();
  // A setting changed in play; the file is written when that changes what it holds.
  void Change(std::string_view key, std::string_view value);

  const std::filesystem::path& path() const { return path_; }

 private:
  bool Write();

  std::string program_;
  std::filesystem::path path_;
  Settings kept_;              // what the file holds, as read or last written
  std::string text_;           // the file's text, as read or last written
  bool write_failed_ = false;  // also when the file could not be read: it is left alone
};

}  // namespace slots
