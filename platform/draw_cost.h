#pragma once
// What painting cost the period machine, per pixel, by kind of fill. Both machines charge
// these: the real one waits when the emulated time runs ahead of the clock, the scripted
// one advances its virtual clock, so the pace of the spin can be measured in tests.

#include "platform/screen.h"

namespace slots {

// Calibrated on the spin: its blur paints 45 cells of 51 x 31 pixels with pattern fills
// (plus their viewport fills and borders) and lasts about 1.1 s, each of its five passes
// about 0.22 s on the screen. Block fills stay cheap enough that the whole cabinet is
// drawn well within a second.
inline constexpr double kBlockNanosPerPixel = 500;      // viewport and box fills
inline constexpr double kAreaNanosPerPixel = 1000;      // boundary fills
inline constexpr double kPatternNanosPerPixel = 15000;  // pattern fills

inline double DrawCostNanos(Screen::PaintKind kind, std::uint64_t pixels) {
  switch (kind) {
    case Screen::PaintKind::Block:
      return kBlockNanosPerPixel * static_cast<double>(pixels);
    case Screen::PaintKind::Area:
      return kAreaNanosPerPixel * static_cast<double>(pixels);
    case Screen::PaintKind::Pattern:
      return kPatternNanosPerPixel * static_cast<double>(pixels);
  }
  return 0;
}

}  // namespace slots
