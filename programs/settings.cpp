/*
 * Turns the text of a settings file into Settings and back, and hands the values on to the
 * program's options. ParseSettings and MergeSettings split text with the same ForEachLine, so they
 * agree on what a setting's line is, and a value from the file passes the same check in SetSetting
 * as one changed in play. SettingsFile holds the parsed values beside the text, because a write
 * merges the values into that text. Read has to come before the first Change, or the write would
 * start from an empty text and replace the file. After a failed read or write the object writes no
 * more.
 */
#include "programs/settings.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "platform/system.h"

namespace slots {

namespace fs = std::filesystem;

namespace {

// SetSetting takes these names as they are, but ApplySettings silently skips one that LookOf does
// not know, so a name added here needs its match there. The same goes for kPhosphors and
// PhosphorOf.
constexpr std::array<std::string_view, 3> kLooks = {"sharp", "smooth", "scanlines"};
constexpr std::array<std::string_view, 3> kPhosphors = {"amber", "green", "white"};

// The carriage return counts as a blank, so a file with CR LF line ends gives the value "yes" and
// not "yes\r", which YesNo would refuse.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<bool> YesNo(std::string_view value) {
  if (value == "yes") return true;
  if (value == "no") return false;
  return std::nullopt;
}

// A window side: a whole number from 1 to kLargestWindowSide, digits only.
std::optional<int> Side(std::string_view digits) {
  int side = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), side);
  // from_chars stops at the first character that is no digit, so the end is checked too: "640px"
  // reads 640 and stops at 'p'. A number too large for an int comes back as an error.
  if (digits.empty() || digits.front() == '-' || digits.front() == '+' || error != std::errc() ||
      end != digits.data() + digits.size() || side < 1 || side > kLargestWindowSide) {
    return std::nullopt;
  }
  return side;
}

// Puts commas between the names and "or" before the last: kLooks gives "sharp, smooth or
// scanlines".
template <std::size_t N>
std::string OneOf(const std::array<std::string_view, N>& names) {
  std::string text;
  for (std::size_t i = 0; i < N; ++i) {
    text += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(names[i]);
  }
  return text;
}

template <std::size_t N>
bool Among(const std::array<std::string_view, N>& names, std::string_view value) {
  for (const std::string_view name : names) {
    if (name == value) return true;
  }
  return false;
}

// `value` quoted for a message: at most 40 characters, anything but plain printable ones
// shown as '?', so that a damaged file cannot put control characters on the terminal.
std::string Quoted(std::string_view value) {
  std::string text = "'";
  for (const char c : value.substr(0, 40)) {
    text += (c >= ' ' && c <= '~') ? c : '?';
  }
  return text + (value.size() > 40 ? "...'" : "'");
}

std::string_view YesNoText(bool value) { return value ? "yes" : "no"; }

}  // namespace

// Each value is checked in full before it is stored, so a refused one leaves `settings` as they
// were. In a file with "volume = 50" and then "volume = 200", the second line is refused and 50
// stays; had it been good, the later line would have won.
std::string SetSetting(Settings& settings, std::string_view key, std::string_view value) {
  if (key == "speech") {
    const std::optional<bool> yes = YesNo(value);
    if (!yes) return "speech must be yes or no, not " + Quoted(value);
    settings.speech = *yes;
    return "";
  }
  if (key == "speech-rate") {
    const std::optional<int> rate = SpeechRateOf(value);
    if (!rate) return "speech-rate must be a whole number from -100 to 100, not " + Quoted(value);
    settings.speech_rate = *rate;
    return "";
  }
  if (key == "mute" || key == "fullscreen") {
    const std::optional<bool> yes = YesNo(value);
    if (!yes)
      return key == "mute" ? "mute must be yes or no, not " + Quoted(value)
                           : "fullscreen must be yes or no, not " + Quoted(value);
    (key == "mute" ? settings.mute : settings.fullscreen) = *yes;
    return "";
  }
  if (key == "size") {
    // Split at the first 'x': "640x480" gives "640" and "480", while "640x480x2" leaves "480x2"
    // for the height, which Side refuses.
    const std::size_t x = value.find('x');
    const std::optional<int> w =
        x == std::string_view::npos ? std::nullopt : Side(value.substr(0, x));
    const std::optional<int> h =
        x == std::string_view::npos ? std::nullopt : Side(value.substr(x + 1));
    // Neither side is stored unless both are good, since width and height must be set together.
    if (!w || !h) {
      return "size must be WIDTHxHEIGHT, each from 1 to " + std::to_string(kLargestWindowSide) +
             ", not " + Quoted(value);
    }
    settings.width = *w;
    settings.height = *h;
    return "";
  }
  if (key == "look") {
    if (!Among(kLooks, value)) return "look must be " + OneOf(kLooks) + ", not " + Quoted(value);
    settings.look = std::string(value);
    return "";
  }
  if (key == "phosphor") {
    if (!Among(kPhosphors, value)) {
      return "phosphor must be " + OneOf(kPhosphors) + ", not " + Quoted(value);
    }
    settings.phosphor = std::string(value);
    return "";
  }
  if (key == "volume") {
    int volume = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), volume);
    // The sign is tested by itself because "-0" would parse as 0 and pass the range check.
    if (value.empty() || value.front() == '-' || error != std::errc() ||
        end != value.data() + value.size() || volume > 100) {
      return "volume must be a whole number from 0 to 100, not " + Quoted(value);
    }
    settings.volume = volume;
    return "";
  }
  return "unknown key " + Quoted(key);
}

namespace {

// One line of a settings file: its key and value when it is a "key = value" line.
struct SettingsLine {
  // The views point into the text given to ForEachLine and must not outlive it.
  std::string_view text;  // as written, without its line end
  bool setting = false;   // a "key = value" line
  std::string_view key;
  std::string_view value;
};

// Calls `each` with every line of `text`, numbered from 1.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  int number = 0;
  // A last line without a line end still counts, and a line end at the very end starts no further
  // line: "a\n\nb" and "a\n\nb\n" both give three lines.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    SettingsLine line;
    line.text = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::string_view trimmed = Trim(line.text);
    // Only the first '=' splits the line; later ones belong to the value. A line such as "= 5"
    // still counts as a setting, with an empty key that SetSetting then refuses as unknown.
    const std::size_t equals = trimmed.find('=');
    if (!trimmed.empty() && trimmed.front() != '#' && equals != std::string_view::npos) {
      line.setting = true;
      line.key = Trim(trimmed.substr(0, equals));
      line.value = Trim(trimmed.substr(equals + 1));
    }
    each(++number, line, trimmed);
  }
}

// The settings' keys in the order a new file gives them, and each one's line for `settings`
// ("" when it has no value).
constexpr std::array<std::string_view, 8> kKeys = {
    "mute", "fullscreen", "size", "look", "phosphor", "speech", "speech-rate", "volume"};

// What this gives must read back through SetSetting as the same value, because the next run parses
// it. A new key needs its case here as well as its place in kKeys: without the case it gives "",
// and MergeSettings never writes the setting.
std::string LineOf(const Settings& settings, std::string_view key) {
  if (key == "mute" && settings.mute) return "mute = " + std::string(YesNoText(*settings.mute));
  if (key == "fullscreen" && settings.fullscreen) {
    return "fullscreen = " + std::string(YesNoText(*settings.fullscreen));
  }
  if (key == "size" && settings.width && settings.height) {
    return "size = " + std::to_string(*settings.width) + "x" + std::to_string(*settings.height);
  }
  if (key == "look" && settings.look) return "look = " + *settings.look;
  if (key == "phosphor" && settings.phosphor) return "phosphor = " + *settings.phosphor;
  if (key == "speech" && settings.speech) {
    return "speech = " + std::string(YesNoText(*settings.speech));
  }
  if (key == "speech-rate" && settings.speech_rate) {
    return "speech-rate = " + std::to_string(*settings.speech_rate);
  }
  if (key == "volume" && settings.volume) return "volume = " + std::to_string(*settings.volume);
  return "";
}

}  // namespace

ParsedSettings ParseSettings(std::string_view text) {
  ParsedSettings parsed;
  ForEachLine(text, [&parsed](int number, const SettingsLine& line, std::string_view trimmed) {
    if (trimmed.empty() || trimmed.front() == '#') return;
    // This stands for a line without '='; otherwise SetSetting's answer replaces it, and "" means
    // the value was taken.
    std::string problem = "not a 'key = value' line";
    if (line.setting) problem = SetSetting(parsed.settings, line.key, line.value);
    if (!problem.empty()) {
      parsed.problems.push_back("line " + std::to_string(number) + ": " + problem);
    }
  });
  return parsed;
}

// With volume 30, the lines "volume = 10", "# note", "volume = 20" become "volume = 30", "# note".
std::string MergeSettings(std::string_view text, const Settings& settings) {
  std::string merged;
  std::array<bool, kKeys.size()> written{};
  ForEachLine(text, [&](int /*number*/, const SettingsLine& line, std::string_view /*trimmed*/) {
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
      const std::string value = LineOf(settings, kKeys[k]);
      // A setting without a value does not claim its line, so a damaged "volume = loud" is copied
      // below as it stands until a volume is set.
      if (!line.setting || line.key != kKeys[k] || value.empty()) continue;
      // The setting's own line says its value now; a later line of the same key would only
      // contradict it.
      if (!written[k]) merged += value + "\n";
      written[k] = true;
      return;
    }
    merged += std::string(line.text) + "\n";
  });
  // What found no line of its own in the text goes at the end, in the order of kKeys.
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    if (const std::string value = LineOf(settings, kKeys[k]); !written[k] && !value.empty()) {
      merged += value + "\n";
    }
  }
  return merged;
}

std::string FormatSettings(const Settings& settings) {
  // Where the manual page is a system's own way to read about a program, it is named.
#if defined(_WIN32)
  constexpr const char* kHeader =
      "# Kept by slots-a, slots-b and slots-c between runs (see README.txt).\n";
#else
  constexpr const char* kHeader =
      "# Kept by slots-a, slots-b and slots-c between runs (see slots(6)).\n";
#endif
  // The header is a comment line, so the merge copies it and then adds each setting that has a
  // value after it.
  return MergeSettings(kHeader, settings);
}

std::optional<fs::path> SettingsPath() {
  const std::optional<fs::path> folder = system::SettingsFolder();
  if (!folder) return std::nullopt;
  return *folder / "settings";
}

void ApplySettings(const Settings& settings, SdlOptions& options) {
  if (settings.fullscreen) options.fullscreen.Keep(*settings.fullscreen);
  if (settings.mute) options.mute.Keep(*settings.mute);
  if (settings.volume) options.volume.Keep(*settings.volume);
  // The size gives way to another option, the scale: a scale on the command line also decides the
  // window's size, so the file's size is then left out.
  if (!options.scale.given() && settings.width && settings.height) {
    options.window_width = *settings.width;
    options.window_height = *settings.height;
  }
  if (settings.look) {
    if (const std::optional<Look> look = LookOf(*settings.look)) options.look.Keep(*look);
  }
  if (settings.speech) options.speech.Keep(*settings.speech);
  if (settings.speech_rate) options.speech_rate.Keep(settings.speech_rate);
  if (settings.phosphor) {
    if (const std::optional<Phosphor> phosphor = PhosphorOf(*settings.phosphor)) {
      options.phosphor.Keep(*phosphor);
    }
  }
}

SettingsFile::SettingsFile(std::string program, fs::path path)
    : program_(std::move(program)), path_(std::move(path)) {}

Settings SettingsFile::Read() {
  kept_ = {};
  // An empty text_ makes Write begin a new file with the header, which is what a missing or empty
  // file gets.
  text_.clear();
  const system::FileText read = system::ReadSmallFile(path_, kLargestSettingsFile);
  if (read.missing) return kept_;  // none yet: the defaults, silently
  const std::string where = program_ + ": settings file " + system::PathText(path_) + ": ";
  if (!read.problem.empty()) {
    // Nothing of it is known: it is not written over either.
    std::fprintf(stderr, "%s%s; using the defaults\n", where.c_str(), read.problem.c_str());
    write_failed_ = true;
    return kept_;
  }
  ParsedSettings parsed = ParseSettings(read.text);
  for (const std::string& problem : parsed.problems) {
    std::fprintf(stderr, "%s%s; passed over\n", where.c_str(), problem.c_str());
  }
  kept_ = std::move(parsed.settings);
  text_ = read.text;
  if (!text_.empty() && text_.back() != '\n') text_ += '\n';
  return kept_;
}

// The change is tried on a copy, so a bad value or one already kept ends here without a write.
// kept_ takes the change before Write, which builds the text from it, and goes back to the old
// values when the write fails, so that it still matches the file.
void SettingsFile::Change(std::string_view key, std::string_view value) {
  Settings changed = kept_;
  if (!SetSetting(changed, key, value).empty() || changed == kept_) return;
  const Settings before = kept_;
  kept_ = changed;
  if (!Write()) kept_ = before;
}

bool SettingsFile::Write() {
  // Stopping here after an earlier failure also keeps the message below from being repeated at
  // every change.
  if (write_failed_) return false;
  std::error_code error;
  fs::create_directories(path_.parent_path(), error);
  // The file as it was read, with the changed settings' lines changed.
  std::string text = text_.empty() ? FormatSettings(kept_) : MergeSettings(text_, kept_);
  // A folder that already exists is no error. When it could not be made, the file is not tried and
  // the folder's error is the one reported.
  const std::string problem = error ? error.message() : system::WriteFileWhole(path_, text);
  if (problem.empty()) {
    text_ = std::move(text);
    return true;
  }
  write_failed_ = true;
  std::fprintf(stderr, "%s: cannot keep the settings in %s: %s\n", program_.c_str(),
               system::PathText(path_).c_str(), problem.c_str());
  return false;
}

}  // namespace slots
