/*
 * Holds the fixed choices of how the screen is shown: names and their values, the order in which
 * looks follow one another, the phosphor colours and the strength of the scanlines. The functions
 * keep no state, and both directions of the name lookup read the same tables, so a new entry there
 * serves both.
 */
#include "platform/sdl/look.h"

#include <algorithm>
#include <cmath>

namespace slots {

namespace {

constexpr std::array<std::pair<std::string_view, Look>, 3> kLooks = {
    {{"sharp", Look::Sharp}, {"smooth", Look::Smooth}, {"scanlines", Look::Scanlines}}};
constexpr std::array<std::pair<std::string_view, Phosphor>, 3> kPhosphors = {
    {{"amber", Phosphor::Amber}, {"green", Phosphor::Green}, {"white", Phosphor::White}}};

// The darkened rows at full strength keep this much of the light, out of 256.
constexpr int kDarkestLight = 128;
constexpr double kFadeStart = 1.25;  // no darkening at or below this vertical factor
constexpr double kFadeEnd = 2.0;     // full darkening from this factor on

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
    // The pointer can be used as a C string because each view covers a whole literal, with its
    // ending zero right behind it.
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
      return {0x0C0700, 0xFFB400};
    case Phosphor::Green:
      return {0x020C02, 0x33FF66};
    case Phosphor::White:
      return {0x0A0A0C, 0xE8EEFF};
  }
  return {0x0C0700, 0xFFB400};
}

int ScanlineLight(double vertical_factor) {
  // A factor of 1.5 lies a third of the way from 1.25 to 2, so 43 of the 128 steps are taken off
  // and 213 is returned. The clamp keeps the result between 128 and 256.
  const double strength =
      std::clamp((vertical_factor - kFadeStart) / (kFadeEnd - kFadeStart), 0.0, 1.0);
  return 256 - static_cast<int>(std::lround(strength * (256 - kDarkestLight)));
}

}  // namespace slots
