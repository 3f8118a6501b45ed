// The monitor's looks in numbers, written once: the window reads them here
// (platform/sdl/look.cpp, cpu_picture.cpp), and the page's build turns this file into the
// page's module look_table.js (platform/web/look_table.cmake), so both show the same
// picture. Each number is one line `inline constexpr TYPE kName = VALUE;`, the form that
// build step reads.
#pragma once

#include <cstdint>

namespace slots::look_table {

// sharp: the screen's pixels blown up by whole factors to about the picture's size, then
// smoothly scaled to it; the factors stop at this many times the screen's pixels, and at
// this many pixels.
inline constexpr int kMostSharpFactor = 4;
inline constexpr int kMostSharpSize = 2048;

// scanlines: every other row darkened, at full strength keeping this much of the light out
// of 256; the darkening fades below two rows of the picture to a screen row, to nothing at
// 1.25, where lines a pixel apart would beat against the screen's rows.
inline constexpr int kDarkestLight = 128;
inline constexpr double kFadeStart = 1.25;
inline constexpr double kFadeEnd = 2.0;

// The monochrome screen's phosphors, 0xRRGGBB: the dark glass and the lit dot. Amber is the
// screen's own (platform/palette.cpp); the others take its place, its shades in between
// mapped alike.
inline constexpr std::uint32_t kAmberDark = 0x0C0700;
inline constexpr std::uint32_t kAmberLit = 0xFFB400;
inline constexpr std::uint32_t kGreenDark = 0x020C02;
inline constexpr std::uint32_t kGreenLit = 0x33FF66;
inline constexpr std::uint32_t kWhiteDark = 0x0A0A0C;
inline constexpr std::uint32_t kWhiteLit = 0xE8EEFF;

}  // namespace slots::look_table
