#pragma once
// What painting cost the period machine, per pixel and per kind of fill. Both machines
// charge these costs: the real one waits for them on the real clock, the scripted one adds
// them to its virtual clock. They pace the drawing so that animations such as the reels'
// blur passes are seen as they were.

#include <chrono>
#include <cstdint>

#include "platform/screen.h"

namespace slots {

// Nanoseconds per painted pixel.
inline constexpr std::int64_t kBlockNsPerPixel = 500;      // viewport fills, boxes
inline constexpr std::int64_t kAreaNsPerPixel = 1000;      // flood fills with a colour
inline constexpr std::int64_t kPatternNsPerPixel = 15000;  // flood fills with a tile pattern

constexpr std::int64_t DrawCostNsPerPixel(Screen::PaintKind kind) {
  switch (kind) {
    case Screen::PaintKind::Block:
      return kBlockNsPerPixel;
    case Screen::PaintKind::Area:
      return kAreaNsPerPixel;
    case Screen::PaintKind::Pattern:
      return kPatternNsPerPixel;
  }
  return 0;
}

// The period machine's time for painting `pixels` pixels of the given kind.
constexpr std::chrono::nanoseconds DrawingTime(Screen::PaintKind kind, std::uint64_t pixels) {
  return std::chrono::nanoseconds(static_cast<std::int64_t>(pixels) * DrawCostNsPerPixel(kind));
}

}  // namespace slots
