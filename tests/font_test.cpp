#include "platform/font.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace slots {
namespace {

struct Font {
  const char* name;
  const std::uint8_t* (*glyph)(std::uint8_t);
  int rows;
};

const std::array<Font, 3> kFonts = {{
    {"EGA 8x14", GlyphEga, 14},
    {"MDA 8x14", GlyphMda, 14},
    {"CGA 8x8", GlyphCga, 8},
}};

std::vector<std::uint8_t> Rows(const Font& font, int code) {
  const std::uint8_t* g = font.glyph(static_cast<std::uint8_t>(code));
  return {g, g + font.rows};
}

struct Pinned {
  int font;  // index into kFonts
  int code;
  std::vector<std::uint8_t> rows;
};

// Glyphs pinned row by row, one byte per row with bit 7 the leftmost pixel.
TEST(Font, PinnedGlyphs) {
  const std::vector<Pinned> pinned = {
      // 'A': the colour font sits in columns 0..6, the monochrome one in 1..7 of its
      // 8 columns (centred in the 9-pixel cell), the 8x8 one starts on the top row.
      {0, 'A', {0x00, 0x00, 0x10, 0x38, 0x6c, 0xc6, 0xc6, 0xfe, 0xc6, 0xc6, 0xc6, 0, 0, 0}},
      {1, 'A', {0x00, 0x00, 0x08, 0x1c, 0x36, 0x63, 0x63, 0x7f, 0x63, 0x63, 0x63, 0, 0, 0}},
      {2, 'A', {0x30, 0x78, 0xcc, 0xcc, 0xfc, 0xcc, 0xcc, 0x00}},
      // 'g' reaches into the descender rows but not beyond the cell.
      {0, 'g', {0, 0, 0, 0, 0, 0x76, 0xcc, 0xcc, 0xcc, 0x7c, 0x0c, 0xcc, 0x78, 0x00}},
      {2, 'g', {0x00, 0x00, 0x76, 0xcc, 0xcc, 0x7c, 0x0c, 0xf8}},
      // The monochrome face's 'Y' has a stray pixel above its cell: clipped away.
      {1, 'Y', {0x00, 0x00, 0xc3, 0xc3, 0xc3, 0x66, 0x3c, 0x18, 0x18, 0x18, 0x3c, 0, 0, 0}},
      // 201, the double-lined top-left corner, runs down to the bottom row.
      {0, 201, {0, 0, 0, 0, 0, 0x3f, 0x30, 0x37, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36}},
      {1, 201, {0, 0, 0, 0, 0, 0x3f, 0x30, 0x37, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36}},
      // 176, the light shade: a pattern over every row.
      {0,
       176,
       {0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44}},
  };
  for (const Pinned& p : pinned) {
    EXPECT_EQ(Rows(kFonts[p.font], p.code), p.rows) << kFonts[p.font].name << " code " << p.code;
  }
}

TEST(Font, FullBlockFillsTheCell) {
  for (const Font& font : kFonts) {
    EXPECT_EQ(Rows(font, 219), std::vector<std::uint8_t>(font.rows, 0xff)) << font.name;
  }
}

// Line-drawing characters meet their neighbours: the vertical strokes run through the top
// and bottom rows, the horizontal ones through both edge columns.
TEST(Font, LineDrawingReachesTheCellEdges) {
  for (const Font& font : kFonts) {
    for (int code : {179, 186, 197, 206}) {  // │ ║ ┼ ╬
      const auto rows = Rows(font, code);
      EXPECT_NE(rows.front(), 0) << font.name << " code " << code;
      EXPECT_NE(rows.back(), 0) << font.name << " code " << code;
    }
    for (int code : {196, 205, 197, 206}) {  // ─ ═ ┼ ╬
      bool left = false;
      bool right = false;
      for (std::uint8_t row : Rows(font, code)) {
        left |= (row & 0x80) != 0;
        right |= (row & 0x01) != 0;
      }
      EXPECT_TRUE(left && right) << font.name << " code " << code;
    }
  }
}

// Only the null character, the space and the non-breaking space (255) are blank; every
// other code has its own glyph, so no code fell back to a missing-glyph box or to another
// code's glyph.
TEST(Font, EveryOtherCodeHasItsOwnGlyph) {
  for (const Font& font : kFonts) {
    std::set<std::string> seen;  // the glyphs' rows as bytes
    for (int code = 0; code < 256; ++code) {
      const auto rows = Rows(font, code);
      const bool blank = rows == std::vector<std::uint8_t>(font.rows, 0);
      if (code == 0 || code == 32 || code == 255) {
        EXPECT_TRUE(blank) << font.name << " code " << code;
        continue;
      }
      EXPECT_FALSE(blank) << font.name << " code " << code;
      EXPECT_TRUE(seen.insert(std::string(rows.begin(), rows.end())).second)
          << font.name << " code " << code << " repeats";
    }
  }
}

}  // namespace
}  // namespace slots
