#pragma once
// What painting cost the period machine, per pixel, by kind of fill. Both machines charge
// these: the real one waits when the emulated time runs ahead of the clock, the scripted
// one advances its virtual clock, so the pace of the spin can be measured in tests.

#include "platform/screen.h"

namespace slots {

inline constexpr double kBlockNanosPerPixel = 500;     // viewport and box fills
inline constexpr double kAreaNanosPerPixel = 1000;     // boundary fills
inline constexpr double kPatternNanosPerPixel = 8000;  // pattern fills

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
