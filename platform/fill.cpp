// Boundary fills with a colour or a pattern.
//
// The region (every pixel 4-connected to the seed through viewport pixels that are not
// of the border colour) is found first, as horizontal spans, by a scanline fill that
// keeps its pending seeds on an explicit stack and marks visited pixels in a mask; only
// then is it painted. Painting therefore never changes which pixels belong to the
// region, whatever colours the fill or the pattern put down, and no fill can exhaust the
// call stack however large or maze-like its region is.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/screen.h"

namespace slots {

namespace {

struct Span {
  int y;
  int x1;
  int x2;
};

// Finds the region of the seed (absolute ax, ay) inside `clip`, bounded by pixels of
// colour `border`. `width` is the screen width. The spans are disjoint.
class RegionFinder {
 public:
  const std::vector<Span>& Find(const std::vector<std::uint8_t>& pixels, int width,
                                const Rect& clip, int ax, int ay, std::uint8_t border) {
    spans_.clear();
    if (ax < clip.x1 || ax > clip.x2 || ay < clip.y1 || ay > clip.y2) return spans_;
    if (visited_.size() < pixels.size()) visited_.resize(pixels.size(), 0);
    const std::uint8_t* px = pixels.data();
    std::uint8_t* seen = visited_.data();
    auto open = [&](std::size_t i) { return px[i] != border && !seen[i]; };

    stack_.clear();
    stack_.push_back({ax, ay});
    while (!stack_.empty()) {
      const Point p = stack_.back();
      stack_.pop_back();
      const std::size_t row = static_cast<std::size_t>(p.y) * width;
      if (!open(row + p.x)) continue;
      int x1 = p.x;
      while (x1 > clip.x1 && open(row + x1 - 1)) --x1;
      int x2 = p.x;
      while (x2 < clip.x2 && open(row + x2 + 1)) ++x2;
      std::memset(seen + row + x1, 1, static_cast<std::size_t>(x2 - x1 + 1));
      spans_.push_back({p.y, x1, x2});
      // One pending seed for each run of open pixels next to the span, above and below.
      for (const int ny : {p.y - 1, p.y + 1}) {
        if (ny < clip.y1 || ny > clip.y2) continue;
        const std::size_t nrow = static_cast<std::size_t>(ny) * width;
        bool in_run = false;
        for (int x = x1; x <= x2; ++x) {
          if (open(nrow + x)) {
            if (!in_run) stack_.push_back({x, ny});
            in_run = true;
          } else {
            in_run = false;
          }
        }
      }
    }
    // Leave the mask clear for the next fill.
    for (const Span& s : spans_) {
      std::memset(seen + static_cast<std::size_t>(s.y) * width + s.x1, 0,
                  static_cast<std::size_t>(s.x2 - s.x1 + 1));
    }
    return spans_;
  }

 private:
  std::vector<std::uint8_t> visited_;  // all zero between fills
  std::vector<Point> stack_;
  std::vector<Span> spans_;
};

RegionFinder& Finder() {
  thread_local RegionFinder finder;
  return finder;
}

std::uint64_t CountPixels(const std::vector<Span>& spans) {
  std::uint64_t n = 0;
  for (const Span& s : spans) n += static_cast<std::uint64_t>(s.x2 - s.x1 + 1);
  return n;
}

}  // namespace

void Screen::FillArea(int x, int y, int fill, std::optional<int> border) {
  current_ = {x, y};
  const auto f = static_cast<std::uint8_t>(profile_->Reduce(fill));
  const auto b = static_cast<std::uint8_t>(profile_->Reduce(border.value_or(fill)));
  const auto& spans =
      Finder().Find(pixels_, width(), viewport_, viewport_.x1 + x, viewport_.y1 + y, b);
  if (spans.empty()) return;
  for (const Span& s : spans) {
    std::fill_n(pixels_.begin() + Index(s.x1, s.y), s.x2 - s.x1 + 1, f);
  }
  Painted(PaintKind::Area, CountPixels(spans));
}

void Screen::FillAreaWithPattern(int x, int y, std::string_view pattern,
                                 std::optional<int> border) {
  current_ = {x, y};
  const auto b =
      static_cast<std::uint8_t>(profile_->Reduce(border.value_or(profile_->HighestColour())));
  const auto& spans =
      Finder().Find(pixels_, width(), viewport_, viewport_.x1 + x, viewport_.y1 + y, b);
  if (spans.empty()) return;

  // An empty pattern is taken as one row of zero bytes.
  auto byte = [&](std::size_t i) {
    return i < pattern.size() ? static_cast<std::uint8_t>(pattern[i]) : std::uint8_t{0};
  };
  const bool planes = profile_->id == ProfileId::A;
  const std::size_t rows =
      std::max<std::size_t>(1, planes ? (pattern.size() + 3) / 4 : pattern.size());

  // The colours of the 8 pixels X = 8k .. 8k+7 of screen row Y.
  auto row_colours = [&](int screen_y) {
    std::array<std::uint8_t, 8> c{};
    const std::size_t r = static_cast<std::size_t>(screen_y) % rows;
    switch (profile_->id) {
      case ProfileId::A:
        for (int i = 0; i < 8; ++i) {
          const int bit = 7 - i;
          int v = 0;
          for (int plane = 0; plane < 4; ++plane) v |= ((byte(4 * r + plane) >> bit) & 1) << plane;
          c[i] = static_cast<std::uint8_t>(v);
        }
        break;
      case ProfileId::B:
        for (int i = 0; i < 8; ++i) c[i] = (byte(r) >> (7 - i)) & 1;
        break;
      case ProfileId::C:
        for (int i = 0; i < 8; ++i) c[i] = (byte(r) >> (6 - 2 * (i & 3))) & 3;
        break;
    }
    return c;
  };

  for (const Span& s : spans) {
    const auto c = row_colours(s.y);
    std::uint8_t* out = &pixels_[Index(0, s.y)];
    for (int px = s.x1; px <= s.x2; ++px) out[px] = c[px & 7];
  }
  Painted(PaintKind::Pattern, CountPixels(spans));
}

}  // namespace slots
