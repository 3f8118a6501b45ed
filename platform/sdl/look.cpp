#include "platform/sdl/look.h"

#include <algorithm>
#include <cmath>

#include "platform/look_table.h"

namespace slots {

namespace {

constexpr std::array<std::pair<std::string_view, Look>, 3> kLooks = {
    {{"sharp", Look::Sharp}, {"smooth", Look::Smooth}, {"scanlines", Look::Scanlines}}};
constexpr std::array<std::pair<std::string_view, Phosphor>, 3> kPhosphors = {
    {{"amber", Phosphor::Amber}, {"green", Phosphor::Green}, {"white", Phosphor::White}}};

// The gap below each line, and the rows to a line over which the bands fade in.
constexpr double kGapCentre = look_table::kGapCentre;
constexpr double kGapDepth = look_table::kGapDepth;
constexpr double kFadeStart = look_table::kFadeStart;
constexpr double kFadeEnd = look_table::kFadeEnd;

}  // namespace

std::optional<Look> LookOf(std::string_view name) {
  for (const auto& [word, look] : kLooks) {
    if (word == name) return look;
  }
  return std::nullopt;
}

std::optional<Phosphor> PhosphorOf(std::string_view name) {
  for (const auto& [word, phosphor] : kPhosphors) {
    if (word == name) return phosphor;
  }
  return std::nullopt;
}

const char* NameOf(Look look) {
  for (const auto& [word, each] : kLooks) {
    if (each == look) return word.data();
  }
  return "sharp";
}

const char* NameOf(Phosphor phosphor) {
  for (const auto& [word, each] : kPhosphors) {
    if (each == phosphor) return word.data();
  }
  return "amber";
}

Look NextLook(Look look) {
  switch (look) {
    case Look::Sharp:
      return Look::Smooth;
    case Look::Smooth:
      return Look::Scanlines;
    case Look::Scanlines:
      return Look::Sharp;
  }
  return Look::Sharp;
}

std::array<std::uint32_t, 2> PhosphorColours(Phosphor phosphor) {
  switch (phosphor) {
    case Phosphor::Amber:
      return {look_table::kAmberDark, look_table::kAmberLit};
    case Phosphor::Green:
      return {look_table::kGreenDark, look_table::kGreenLit};
    case Phosphor::White:
      return {look_table::kWhiteDark, look_table::kWhiteLit};
  }
  return {look_table::kAmberDark, look_table::kAmberLit};
}

std::vector<int> ScanlineLights(int picture_rows, int screen_rows) {
  std::vector<int> lights(static_cast<std::size_t>(std::max(0, picture_rows)), 256);
  if (picture_rows <= 0 || screen_rows <= 0) return lights;
  const double rows_per_line = static_cast<double>(picture_rows) / screen_rows;
  const double fade = std::clamp((rows_per_line - kFadeStart) / (kFadeEnd - kFadeStart), 0.0, 1.0);
  const double strength = fade * fade * (3 - 2 * fade);
  if (strength <= 0) return lights;
  // The gap a raised cosine at the line's bottom, raised to the power of the waves the rows
  // can show (under half a wave a row): a single dip with no ripple, narrower the more rows
  // a line has.
  const int waves = std::max(1, static_cast<int>(std::floor(rows_per_line / 2 - 0.05)));
  constexpr double kPi = 3.14159265358979323846;
  for (int y = 0; y < picture_rows; ++y) {
    // Where the middle of the row lies in the lines of the screen.
    const double phase = (y + 0.5) / rows_per_line;
    const double gap = std::pow(0.5 + 0.5 * std::cos(2 * kPi * (phase - kGapCentre)), waves);
    const double light = 1 - strength * kGapDepth * gap;
    lights[static_cast<std::size_t>(y)] = static_cast<int>(std::lround(256 * light));
  }
  return lights;
}

}  // namespace slots
