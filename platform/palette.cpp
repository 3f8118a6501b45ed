#include "platform/palette.h"

namespace slots {

namespace {
constexpr std::array<std::uint32_t, 16> kEga = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// The monochrome screen: an amber phosphor on dark glass; colours above 1 never occur.
constexpr std::array<std::uint32_t, 16> kMono = {0x0C0700, 0xFFB400};
// Four-colour palettes 0 (green, red, brown) and 1 (cyan, magenta, white).
constexpr std::array<std::uint32_t, 16> kCga0 = {0x000000, 0x00AA00, 0xAA0000, 0xAA5500};
constexpr std::array<std::uint32_t, 16> kCga1 = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
}  // namespace

std::array<std::uint32_t, 16> ScreenPalette(const Screen& screen) {
  switch (screen.profile().id) {
    case ProfileId::A:
      return kEga;
    case ProfileId::B:
      return kMono;
    case ProfileId::C:
      return screen.palette() == 0 ? kCga0 : kCga1;
  }
  return kEga;
}

void ScreenToRgb(const Screen& screen, std::uint8_t* rgb) {
  const auto palette = ScreenPalette(screen);
  for (std::uint8_t index : screen.pixels()) {
    const std::uint32_t c = palette[index & 15];
    *rgb++ = static_cast<std::uint8_t>(c >> 16);
    *rgb++ = static_cast<std::uint8_t>(c >> 8);
    *rgb++ = static_cast<std::uint8_t>(c);
  }
}

}  // namespace slots
