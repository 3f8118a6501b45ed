/*
 * Holds the melody and blur tiles the editions share, and finds the key of the tap area under a
 * screen pixel.
 */
#include "game/edition.h"

namespace slots {

using std::string_view_literals::operator""sv;

// The big-win melody: frequency in Hz and duration in ticks; 18000 Hz is a rest.
const std::array<MelodyNote, 27> kBigWinMelody = {{
    {1000, 3},  {18000, 1}, {1000, 8},  {18000, 1}, {900, 3},   {850, 3},  {18000, 1},
    {850, 6},   {18000, 1}, {800, 3},   {850, 3},   {18000, 1}, {850, 12}, {18000, 2},
    {800, 3},   {850, 3},   {18000, 1}, {850, 6},   {800, 3},   {850, 3},  {1000, 8},
    {18000, 1}, {850, 3},   {1000, 3},  {900, 10},  {18000, 2}, {760, 16},
}};

// The tiles are 2 to 8 bytes long, so take the length from each view.
const std::array<std::string_view, 5> kBlurTiles = {
    "\xAE\xA5"sv, "\x11\x33\x04\x03\x11\x33"sv, "\x22\x44\x04\x03\x22\x44"sv,
    "\xAB\xBC\x05\x06\xAB\xBC"sv, "\x03\x04\x55\x05\x06\x55\x04\x03"sv};

std::string_view KeyAt(std::span<const TapArea> areas, int x, int y) {
  for (const TapArea& area : areas) {
    const Rect& r = area.rect;
    // All four edges belong to the area. Where areas overlap, the earlier one wins.
    if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2) return area.key;
  }
  return {};
}

}  // namespace slots
