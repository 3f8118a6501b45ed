// fontgen: rasterises the code page 437 pixel fonts of Debian's fonts-pc package into the
// glyph tables of platform/font_tables.cpp (one byte per pixel row, bit 7 leftmost).
//
//   fontgen /usr/share/fonts/pc > platform/font_tables.cpp
//
// The TrueType faces are outlines of the original bitmap fonts on a grid of whole pixels at
// the right pixel size (16 for the 14-row fonts, 8 for the 8-row font). The tool proves
// that: every glyph rendered with anti-aliasing must show only fully covered or empty
// pixels, the same ones as the monochrome rendering, and the face's ascender and descender
// must add up to the cell height. Pixels outside the 8-column cell are dropped (the
// monochrome face draws a 9-pixel cell; its 9th column is rebuilt by the screen) and
// reported on standard error together with anything else clipped.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Code page 437 as the PC displays it: the graphic characters for the control codes,
// 127 the house, 128..255 the upper half. Code 0 has no glyph and stays blank.
constexpr std::array<char32_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 8
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 32
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 40
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 48
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 56
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 64
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 72
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 80
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 88
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 96
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 104
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 112
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 120
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
};

struct FontSpec {
  const char* file;
  const char* table;     // name of the generated array
  const char* function;  // accessor declared in platform/font.h
  const char* comment;
  int pixel_size;  // the pixel size at which the outlines lie on whole pixels
  int rows;        // cell height
  int advance;     // the face's own cell width (the monochrome face draws 9 columns)
};

constexpr FontSpec kFonts[] = {
    {"Px_IBM_EGA8.ttf", "kEga", "GlyphEga", "8x14 font of the colour screen", 16, 14, 8},
    {"Px_IBM_MDA.ttf", "kMda", "GlyphMda",
     "8x14 font of the monochrome screen: the left 8 columns of its 9-pixel cell", 16, 14, 9},
    {"Px_IBM_CGA.ttf", "kCga", "GlyphCga", "8x8 font of the four-colour screen", 8, 8, 8},
};

constexpr int kCellWidth = 8;

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "fontgen: %s\n", message.c_str());
  std::exit(1);
}

std::string Describe(int code) {
  std::string s = "code ";
  s += std::to_string(code);
  char buf[16];
  std::snprintf(buf, sizeof buf, " (U+%04X)", static_cast<unsigned>(kCp437[code]));
  return s + buf;
}

// One glyph as a list of set pixels relative to the cell's top-left corner (unclipped).
struct Pixel {
  int x;
  int y;
};

std::vector<Pixel> Render(FT_Face face, FT_UInt index, FT_Int32 target, FT_Render_Mode mode,
                          int ascender, const std::string& what) {
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | target) != 0) {
    Die(what + ": cannot load the glyph");
  }
  FT_GlyphSlot slot = face->glyph;
  if (FT_Render_Glyph(slot, mode) != 0) Die(what + ": cannot render the glyph");
  const FT_Bitmap& bm = slot->bitmap;
  std::vector<Pixel> pixels;
  for (unsigned r = 0; r < bm.rows; ++r) {
    const unsigned char* line = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
    for (unsigned c = 0; c < bm.width; ++c) {
      bool set = false;
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        set = (line[c / 8] & (0x80 >> (c % 8))) != 0;
      } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        if (line[c] != 0 && line[c] != 255) {
          Die(what + ": partly covered pixel, the outline is not on whole pixels");
        }
        set = line[c] == 255;
      } else {
        Die(what + ": unexpected bitmap mode");
      }
      if (set) {
        pixels.push_back({slot->bitmap_left + static_cast<int>(c),
                          ascender - slot->bitmap_top + static_cast<int>(r)});
      }
    }
  }
  return pixels;
}

using Glyph = std::array<std::uint8_t, 14>;

std::vector<Glyph> Rasterise(FT_Library library, const std::string& dir, const FontSpec& font) {
  const std::string path = dir + "/" + font.file;
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) Die("cannot open " + path);
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font.pixel_size)) != 0) {
    Die(path + ": cannot set the pixel size");
  }
  const FT_Size_Metrics& m = face->size->metrics;
  if (m.ascender % 64 != 0 || m.descender % 64 != 0 ||
      (m.ascender - m.descender) / 64 != font.rows) {
    Die(path + ": ascender and descender do not make a " + std::to_string(font.rows) +
        "-row cell of whole pixels");
  }
  const int ascender = static_cast<int>(m.ascender / 64);

  std::vector<Glyph> glyphs(256, Glyph{});
  std::string ninth_differs;  // codes whose face's 9th column the screen's rule does not match
  for (int code = 0; code < 256; ++code) {
    if (kCp437[code] == 0) continue;
    const std::string what = path + ": " + Describe(code);
    const FT_UInt index = FT_Get_Char_Index(face, kCp437[code]);
    if (index == 0) Die(what + ": the face has no glyph for it");

    const auto mono = Render(face, index, FT_LOAD_TARGET_MONO, FT_RENDER_MODE_MONO, ascender, what);
    if (face->glyph->advance.x != font.advance * 64) {
      Die(what + ": advance is not " + std::to_string(font.advance) + " pixels");
    }
    const auto grey =
        Render(face, index, FT_LOAD_TARGET_NORMAL, FT_RENDER_MODE_NORMAL, ascender, what);
    if (grey.size() != mono.size()) Die(what + ": monochrome and grey renderings differ");
    for (std::size_t i = 0; i < mono.size(); ++i) {
      if (grey[i].x != mono[i].x || grey[i].y != mono[i].y) {
        Die(what + ": monochrome and grey renderings differ");
      }
    }

    std::uint16_t ninth = 0;  // the face's own 9th column, one bit per row
    for (const Pixel& p : mono) {
      if (p.x == kCellWidth && font.advance > kCellWidth && p.y >= 0 && p.y < font.rows) {
        ninth |= static_cast<std::uint16_t>(1u << p.y);  // the screen rebuilds it by rule
        continue;
      }
      if (p.x < 0 || p.x >= kCellWidth || p.y < 0 || p.y >= font.rows) {
        std::fprintf(stderr, "fontgen: %s: pixel (%d,%d) outside the %dx%d cell clipped\n",
                     what.c_str(), p.x, p.y, kCellWidth, font.rows);
        continue;
      }
      glyphs[code][p.y] |= static_cast<std::uint8_t>(0x80 >> p.x);
    }
    if (font.advance > kCellWidth) {
      // The screen's rule: codes 176..223 repeat the 8th column, all others leave it dark.
      std::uint16_t rule = 0;
      for (int r = 0; r < font.rows; ++r) {
        if (code >= 176 && code <= 223 && (glyphs[code][r] & 1)) rule |= 1u << r;
      }
      if (rule != ninth) {
        ninth_differs += ' ';
        ninth_differs += std::to_string(code);
      }
    }
  }
  if (!ninth_differs.empty()) {
    std::fprintf(stderr,
                 "fontgen: %s: the screen's 9th-column rule differs from the face's own 9th column "
                 "in codes%s\n",
                 path.c_str(), ninth_differs.c_str());
  }
  FT_Done_Face(face);
  return glyphs;
}

void PrintTable(const FontSpec& font, const std::vector<Glyph>& glyphs) {
  std::printf("// %s (%s).\n", font.comment, font.file);
  std::printf("constexpr std::uint8_t %s[256][%d] = {\n", font.table, font.rows);
  for (int code = 0; code < 256; ++code) {
    std::printf("    {");
    for (int r = 0; r < font.rows; ++r) {
      std::printf("%s0x%02x", r == 0 ? "" : ", ", glyphs[code][r]);
    }
    std::printf("},  // %d", code);
    // Printable characters beside their code; not a backslash, which would continue the
    // comment onto the next line.
    if (code > 32 && code < 127 && code != '\\') std::printf(" %c", code);
    std::printf("\n");
  }
  std::printf("};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fontgen FONT_DIR > platform/font_tables.cpp\n");
    return 2;
  }
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) Die("cannot start FreeType");

  std::vector<std::vector<Glyph>> tables;
  for (const FontSpec& font : kFonts) tables.push_back(Rasterise(library, argv[1], font));
  FT_Done_FreeType(library);

  std::printf(
      "// Generated by tools/fontgen (make fonts) from the TrueType pixel fonts of Debian's\n"
      "// fonts-pc package: Px_IBM_EGA8.ttf, Px_IBM_MDA.ttf and Px_IBM_CGA.ttf. Do not edit.\n"
      "//\n"
      "// The glyphs come from The Ultimate Oldschool PC Font Pack by VileR\n"
      "// (https://int10h.org/oldschool-pc-fonts/), (c) 2015-2016 VileR, licensed under\n"
      "// CC BY-SA 4.0. These tables are a derivative of those fonts and are shared under the\n"
      "// same licence: see assets/fonts/README.md and assets/fonts/LICENSE.\n"
      "//\n"
      "// Each glyph is one byte per pixel row, bit 7 the leftmost pixel, indexed by the\n"
      "// code page 437 code.\n"
      "\n"
      "#include \"platform/font.h\"\n"
      "\n"
      "namespace slots {\n"
      "\n"
      "namespace {\n"
      "\n");
  for (std::size_t i = 0; i < tables.size(); ++i) PrintTable(kFonts[i], tables[i]);
  std::printf("}  // namespace\n\n");
  for (const FontSpec& font : kFonts) {
    std::printf("const std::uint8_t* %s(std::uint8_t code) { return %s[code]; }\n", font.function,
                font.table);
  }
  std::printf("\n}  // namespace slots\n");
  return 0;
}
