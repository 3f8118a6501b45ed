/*
 * Matches looks and phosphors with their names in both directions, steps from one look to the
 * next, and gives the colours and scanline strength used for drawing. Reading a name and giving
 * one back use the same table, so the two always agree. Nothing here keeps state.
 */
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

// The darkened rows at full strength keep this much of the light, out of 256.
constexpr int kDarkestLight = look_table::kDarkestLight;
constexpr double kFadeStart = look_table::kFadeStart;  // no darkening at or below this factor
constexpr double kFadeEnd = look_table::kFadeEnd;      // full darkening from this factor on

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
    // This works as a C string because each word in the table views a whole string literal, with
    // its ending zero; a view of part of a longer text would run on.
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

// The light a darkened row keeps, out of 256, with vertical_factor picture rows to a line of the
// screen. The clamp holds it between kDarkestLight and 256: halfway from kFadeStart to kFadeEnd
// the strength is 0.5, and half of 256 - kDarkestLight is taken away.
int ScanlineLight(double vertical_factor) {
  const double strength =
      std::clamp((vertical_factor - kFadeStart) / (kFadeEnd - kFadeStart), 0.0, 1.0);
  return 256 - static_cast<int>(std::lround(strength * (256 - kDarkestLight)));
}

}  // namespace slots
