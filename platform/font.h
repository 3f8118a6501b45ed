#pragma once
// The period code page 437 fonts. Each glyph is one byte per pixel row, bit 7 the
// leftmost pixel.

#include <cstdint>

#include "platform/profile.h"

namespace slots {

// 8x14 glyph of the colour screen (profile A): 14 rows.
const std::uint8_t* GlyphEga(std::uint8_t code);
// 8x14 glyph of the monochrome screen (profile B), the left 8 columns of its 9-pixel
// cell: 14 rows. The 9th column follows the rule in Screen::PrintText.
const std::uint8_t* GlyphMda(std::uint8_t code);
// 8x8 glyph of the four-colour screen (profile C): 8 rows.
const std::uint8_t* GlyphCga(std::uint8_t code);

// The glyph of `code` in the font of the screen `id`.
inline const std::uint8_t* GlyphOf(ProfileId id, std::uint8_t code) {
  switch (id) {
    case ProfileId::A:
      return GlyphEga(code);
    case ProfileId::B:
      return GlyphMda(code);
    case ProfileId::C:
      break;
  }
  return GlyphCga(code);
}

}  // namespace slots
