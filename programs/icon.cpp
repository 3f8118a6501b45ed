#include "programs/icon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/symbols.h"
#include "platform/error.h"
#include "platform/palette.h"

namespace slots {

namespace {

using Rgb = std::array<int, 3>;

Rgb ToRgb(std::uint32_t c) {
  return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
          static_cast<int>(c & 0xFF)};
}

// The frame of the reel window: a dark rim, a bevelled gold band lit from the upper left,
// and (from 32 pixels up) a dark line around the window.
constexpr Rgb kRim = {0x1A, 0x14, 0x0A};
constexpr Rgb kGoldLight = {0xF2, 0xCC, 0x5A};
constexpr Rgb kGoldDark = {0xA0, 0x74, 0x18};

}  // namespace

Icon EditionIcon(const Edition& edition, int size) {
  constexpr int kRow = 2;
  constexpr int kReel = 2;
  SketchMachine machine;
  Game game(machine, edition);
  edition.sketch(game);
  const Tables& t = game.tables;
  const Rect cell{t.reel_left[kReel], t.row_top[kRow], t.reel_right[kReel], t.row_bottom[kRow]};
  const int background = t.symbol_colours[kSeven];
  game.screen.SetViewport(cell.x1, cell.y1, cell.x2, cell.y2, background, 0);
  edition.spin.draw_symbol(game, kSeven);
  return FramedSymbol(game, cell, background, size);
}

Icon FramedSymbol(const Game& game, const Rect& cell, int background, int size) {
  if (size < 16) Fail("FramedSymbol", "an icon of " + std::to_string(size) + " pixels");
  const Screen& s = game.screen;
  const auto palette = ScreenPalette(s);

  // The symbol's extent in the cell, two pixels of the cell around it.
  Rect box{cell.x2, cell.y2, cell.x1, cell.y1};
  for (int y = cell.y1; y <= cell.y2; ++y) {
    for (int x = cell.x1; x <= cell.x2; ++x) {
      if (s.Pixel(x, y) == background) continue;
      box = {std::min(box.x1, x), std::min(box.y1, y), std::max(box.x2, x), std::max(box.y2, y)};
    }
  }
  if (box.x1 > box.x2) Fail("FramedSymbol", "the cell holds no symbol");
  box = {box.x1 - 2, box.y1 - 2, box.x2 + 2, box.y2 + 2};
  const auto colour_at = [&](int x, int y) {
    const bool inside = x >= cell.x1 && x <= cell.x2 && y >= cell.y1 && y <= cell.y2;
    return ToRgb(palette[(inside ? s.Pixel(x, y) : background) & 15]);
  };

  // The frame's parts, from the edge in.
  const int rim = std::max(1, size / 64);
  const int band = std::max(1, size / 16);
  const int line = size >= 32 ? rim : 0;
  const int edge = rim + band + line;
  const int window = size - 2 * edge;

  // A screen pixel shown at 4:3 is 4/width across and 3/height down.
  const double pixel_w = 4.0 / s.width();
  const double pixel_h = 3.0 / s.height();
  const int box_w = box.x2 - box.x1 + 1;
  const int box_h = box.y2 - box.y1 + 1;
  const double scale = std::min(window / (box_w * pixel_w), window / (box_h * pixel_h));
  const double shown_w = box_w * pixel_w * scale;  // in icon pixels
  const double shown_h = box_h * pixel_h * scale;
  const double left = edge + (window - shown_w) / 2;
  const double top = edge + (window - shown_h) / 2;

  Icon icon{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4, 255)};
  const Rgb cell_colour = ToRgb(palette[background & 15]);
  constexpr int kSamples = 4;  // per icon pixel across and down
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int from_edge = std::min({x, y, size - 1 - x, size - 1 - y});
      Rgb c{};
      if (from_edge < rim) {
        c = kRim;
      } else if (from_edge < rim + band) {
        // The band's bevel: the upper left catches the light.
        c = x + y < size - 1 ? kGoldLight : kGoldDark;
      } else if (from_edge < edge) {
        c = kRim;
      } else {
        // The window: the mean of a few samples of the symbol under the pixel, so a symbol
        // made smaller keeps its thin lines as shades and one made larger keeps sharp edges.
        Rgb sum{};
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            const double u = (x + (sx + 0.5) / kSamples - left) / (pixel_w * scale);
            const double v = (y + (sy + 0.5) / kSamples - top) / (pixel_h * scale);
            const Rgb sample =
                u < 0 || v < 0 || u >= box_w || v >= box_h
                    ? cell_colour
                    : colour_at(box.x1 + static_cast<int>(u), box.y1 + static_cast<int>(v));
            for (int i = 0; i < 3; ++i) sum[i] += sample[i];
          }
        }
        for (int i = 0; i < 3; ++i)
          c[i] = (sum[i] + kSamples * kSamples / 2) / (kSamples * kSamples);
      }
      std::uint8_t* p = &icon.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(c[i]);
    }
  }
  return icon;
}

Icon Padded(const Icon& art, int size) {
  if (art.size > size)
    Fail("Padded", "art of " + std::to_string(art.size) + " pixels in " + std::to_string(size));
  Icon icon{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4, 255)};
  const int at = (size - art.size) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = &icon.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      const int u = x - at;
      const int v = y - at;
      if (u >= 0 && v >= 0 && u < art.size && v < art.size) {
        const std::uint8_t* q = &art.rgba[(static_cast<std::size_t>(v) * art.size + u) * 4];
        std::copy(q, q + 4, p);
      } else {
        for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(kRim[i]);
      }
    }
  }
  return icon;
}

// A square whose corners touch a circle of diameter 0.8 size has sides 0.8 size / sqrt(2).
int MaskableArtSize(int size) { return static_cast<int>(std::floor(size * 0.8 / std::sqrt(2.0))); }

// A corner rounded with radius r cuts r (1 - 1/sqrt(2)) deep along its diagonal: at most
// 0.074 size for r = size / 4, kept off each side.
int TouchIconArtSize(int size) { return size - 2 * static_cast<int>(std::ceil(size * 0.074)); }

}  // namespace slots
