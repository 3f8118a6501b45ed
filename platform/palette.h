#pragma once
// The colours a screen's colour numbers show as, 0xRRGGBB.

#include <array>
#include <cstdint>

#include "platform/screen.h"

namespace slots {

// 16 entries; on the two- and four-colour screens only the first 2 or 4 are used.
std::array<std::uint32_t, 16> ScreenPalette(const Screen& screen);

// The screen's pixels as 8-bit RGB triples, row by row.
void ScreenToRgb(const Screen& screen, std::uint8_t* rgb);

}  // namespace slots
