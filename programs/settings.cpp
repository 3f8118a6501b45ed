#include "programs/settings.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "platform/system.h"

namespace slots {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 3> kLooks = {"sharp", "smooth", "scanlines"};
constexpr std::array<std::string_view, 3> kPhosphors = {"amber", "green", "white"};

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
  if (digits.empty() || digits.front() == '-' || digits.front() == '+' || error != std::errc() ||
      end != digits.data() + digits.size() || side < 1 || side > kLargestWindowSide) {
    return std::nullopt;
  }
  return side;
}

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

std::string SetSetting(Settings& settings, std::string_view key, std::string_view value) {
  if (key == "mute" || key == "fullscreen") {
    const std::optional<bool> yes = YesNo(value);
    if (!yes)
      return key == "mute" ? "mute must be yes or no, not " + Quoted(value)
                           : "fullscreen must be yes or no, not " + Quoted(value);
    (key == "mute" ? settings.mute : settings.fullscreen) = *yes;
    return "";
  }
  if (key == "size") {
    const std::size_t x = value.find('x');
    const std::optional<int> w =
        x == std::string_view::npos ? std::nullopt : Side(value.substr(0, x));
    const std::optional<int> h =
        x == std::string_view::npos ? std::nullopt : Side(value.substr(x + 1));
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
  return "unknown key " + Quoted(key);
}

ParsedSettings ParseSettings(std::string_view text) {
  ParsedSettings parsed;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const auto fail = [&](const std::string& problem) {
      parsed.settings = {};
      parsed.problem = "line " + std::to_string(number) + ": " + problem;
      return parsed;
    };
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return fail("not a 'key = value' line");
    if (const std::string problem = SetSetting(parsed.settings, Trim(line.substr(0, equals)),
                                               Trim(line.substr(equals + 1)));
        !problem.empty()) {
      return fail(problem);
    }
  }
  return parsed;
}

std::string FormatSettings(const Settings& settings) {
  std::string text = "# Kept by slots-a, slots-b and slots-c between runs (see slots(6)).\n";
  if (settings.mute) text += "mute = " + std::string(YesNoText(*settings.mute)) + "\n";
  if (settings.fullscreen) {
    text += "fullscreen = " + std::string(YesNoText(*settings.fullscreen)) + "\n";
  }
  if (settings.width && settings.height) {
    text +=
        "size = " + std::to_string(*settings.width) + "x" + std::to_string(*settings.height) + "\n";
  }
  if (settings.look) text += "look = " + *settings.look + "\n";
  if (settings.phosphor) text += "phosphor = " + *settings.phosphor + "\n";
  return text;
}

std::optional<fs::path> SettingsPath() {
  const std::optional<fs::path> folder = system::SettingsFolder();
  if (!folder) return std::nullopt;
  return *folder / "settings";
}

void ApplySettings(const Settings& settings, SdlOptions& options) {
  if (settings.fullscreen) options.fullscreen.Keep(*settings.fullscreen);
  if (settings.mute) options.mute.Keep(*settings.mute);
  if (!options.scale.given() && settings.width && settings.height) {
    options.window_width = *settings.width;
    options.window_height = *settings.height;
  }
  if (settings.look) {
    if (const std::optional<Look> look = LookOf(*settings.look)) options.look.Keep(*look);
  }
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
  const system::FileText read = system::ReadSmallFile(path_, kLargestSettingsFile);
  if (read.missing) return kept_;  // none yet: the defaults, silently
  std::string problem = read.problem;
  if (problem.empty()) {
    ParsedSettings parsed = ParseSettings(read.text);
    problem = parsed.problem;
    if (problem.empty()) kept_ = std::move(parsed.settings);
  }
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: settings file %s: %s; using the defaults\n", program_.c_str(),
                 system::PathText(path_).c_str(), problem.c_str());
  }
  return kept_;
}

void SettingsFile::Change(std::string_view key, std::string_view value) {
  Settings changed = kept_;
  if (!SetSetting(changed, key, value).empty() || changed == kept_) return;
  const Settings before = kept_;
  kept_ = changed;
  if (!Write()) kept_ = before;
}

bool SettingsFile::Write() {
  if (write_failed_) return false;
  std::error_code error;
  fs::create_directories(path_.parent_path(), error);
  const std::string problem =
      error ? error.message() : system::ReplaceFile(path_, FormatSettings(kept_));
  if (problem.empty()) return true;
  write_failed_ = true;
  std::fprintf(stderr, "%s: cannot keep the settings in %s: %s\n", program_.c_str(),
               system::PathText(path_).c_str(), problem.c_str());
  return false;
}

}  // namespace slots
