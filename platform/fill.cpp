// Boundary fills with a colour or a pattern.
//
// The region (every pixel 4-connected to the seed through viewport pixels that are not
// of the border colour) is found first, as horizontal spans, by a scanline fill that
// keeps its pending seeds on an explicit stack and marks visited pixels in a mask; only
// then is it painted. Painting therefore never changes which pixels belong to the
// region, whatever colours the fill or the pattern put down, and no fill can exhaust the
// call stack however large or maze-like its region is: pending work is kept on a stack of
// its own.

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
//
// The scanline fill after Heckbert: each pending entry is a run of pixels x1..x2 already
// in the region on the row y - dy, whose neighbours on row y are still to be examined; a
// new span that reaches past the ends of that run also sends the part beyond back to the
// row it came from. No pixel is examined more than a few times.
class RegionFinder {
 public:
  const std::vector<Span>& Find(const std::vector<std::uint8_t>& pixels, int width,
                                const Rect& clip, int ax, int ay, std::uint8_t border) {
    spans_.clear();
    if (ax < clip.x1 || ax > clip.x2 || ay < clip.y1 || ay > clip.y2) return spans_;
    if (visited_.size() < pixels.size()) visited_.resize(pixels.size(), 0);
    const std::uint8_t* px = pixels.data();
    std::uint8_t* seen = visited_.data();
    if (px[static_cast<std::size_t>(ay) * width + ax] == border) return spans_;

    pending_.clear();
    auto push = [&](int y, int x1, int x2, int dy) {
      if (y + dy >= clip.y1 && y + dy <= clip.y2) pending_.push_back({y, x1, x2, dy});
    };
    push(ay, ax, ax, 1);
    push(ay + 1, ax, ax, -1);  // taken first: the seed's own row
    while (!pending_.empty()) {
      const Pending p = pending_.back();
      pending_.pop_back();
      const int y = p.y + p.dy;
      const std::size_t row = static_cast<std::size_t>(y) * width;
      const std::uint8_t* prow = px + row;
      std::uint8_t* srow = seen + row;
      auto open = [&](int x) { return prow[x] != border && !srow[x]; };

      int x = p.x1;
      while (x >= clip.x1 && open(x)) srow[x--] = 1;
      int left = x + 1;
      if (x < p.x1) {
        if (left < p.x1) push(y, left, p.x1 - 1, -p.dy);
        x = p.x1 + 1;
      } else {
        // The run's first neighbour is closed: find the next open one along the run.
        for (++x; x <= p.x2 && !open(x); ++x) {
        }
        if (x > p.x2) continue;
        left = x;
      }
      for (;;) {
        while (x <= clip.x2 && open(x)) srow[x++] = 1;
        spans_.push_back({y, left, x - 1});
        push(y, left, x - 1, p.dy);
        if (x > p.x2 + 1) push(y, p.x2 + 1, x - 1, -p.dy);
        for (++x; x <= p.x2 && !open(x); ++x) {
        }
        if (x > p.x2) break;
        left = x;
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
  struct Pending {
    int y;
    int x1;
    int x2;
    int dy;
  };
  std::vector<std::uint8_t> visited_;  // all zero between fills
  std::vector<Pending> pending_;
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
  const std::int64_t ax = std::int64_t{viewport_.x1} + x;
  const std::int64_t ay = std::int64_t{viewport_.y1} + y;
  if (!InViewport(ax, ay)) return;
  const auto f = static_cast<std::uint8_t>(profile_->Reduce(fill));
  const auto b = static_cast<std::uint8_t>(profile_->Reduce(border.value_or(fill)));
  const auto& spans =
      Finder().Find(pixels_, width(), viewport_, static_cast<int>(ax), static_cast<int>(ay), b);
  if (spans.empty()) return;
  for (const Span& s : spans) {
    std::fill_n(pixels_.begin() + Index(s.x1, s.y), s.x2 - s.x1 + 1, f);
  }
  Painted(PaintKind::Area, CountPixels(spans));
}

void Screen::FillAreaWithPattern(int x, int y, std::string_view pattern,
                                 std::optional<int> border) {
  current_ = {x, y};
  const std::int64_t ax = std::int64_t{viewport_.x1} + x;
  const std::int64_t ay = std::int64_t{viewport_.y1} + y;
  if (!InViewport(ax, ay)) return;
  const auto b =
      static_cast<std::uint8_t>(profile_->Reduce(border.value_or(profile_->HighestColour())));
  const auto& spans =
      Finder().Find(pixels_, width(), viewport_, static_cast<int>(ax), static_cast<int>(ay), b);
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
