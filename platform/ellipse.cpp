// Ellipses and arcs.
//
// The outline is the classic integer midpoint (Bresenham-type) ellipse: one quadrant is
// traced and mirrored into the other three, which gives a closed, 8-connected, one-pixel
// outline, also for the flat cases (a radius of 0 or 1). An arc keeps the outline pixels
// whose angle around the centre lies between the angles of its two end pixels, measured
// counter-clockwise as seen on the screen, plus the end pixels themselves; the end pixels
// are the end points rounded to whole pixels, so an arc always ends exactly there.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>

#include "platform/error.h"
#include "platform/screen.h"

namespace slots {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Radii beyond this would overflow the 64-bit error terms of the rasteriser.
constexpr int kMaxRadius = 1 << 20;

// Calls f(dx, dy) for the pixels of one quadrant of the outline, as offsets (dx >= 0,
// dy >= 0) from the centre, from (rx, 0) round to (0, ry).
template <class F>
void TraceQuadrant(std::int64_t rx, std::int64_t ry, F&& f) {
  std::int64_t x = -rx;
  std::int64_t y = 0;
  const std::int64_t rx2 = rx * rx;
  const std::int64_t ry2 = ry * ry;
  std::int64_t err = x * (2 * ry2 + x) + ry2;  // error after the first step
  do {
    f(-x, y);
    const std::int64_t e2 = 2 * err;
    if (e2 >= (x * 2 + 1) * ry2) {
      ++x;
      err += (x * 2 + 1) * ry2;
    }
    if (e2 <= (y * 2 + 1) * rx2) {
      ++y;
      err += (y * 2 + 1) * rx2;
    }
  } while (x <= 0);
  // A very flat ellipse leaves the loop before reaching its tip: finish it.
  while (y < ry) {
    ++y;
    f(0, y);
  }
}

// Angle in [0, 2 pi) of the outline position (dx, dy) on an ellipse with radii rx, ry:
// the parameter t with (dx, dy) = (rx cos t, -ry sin t) for a point on the ellipse.
double PixelAngle(int dx, int dy, int rx, int ry) {
  const double t = std::atan2(-static_cast<double>(dy) * std::max(rx, 1),
                              static_cast<double>(dx) * std::max(ry, 1));
  return t < 0 ? t + kTwoPi : t;
}

// Offset of the end point at `angle` (taken modulo 2 pi), rounded to a whole pixel.
Point EndPoint(double angle, int rx, int ry) {
  return {static_cast<int>(std::lround(rx * std::cos(angle))),
          static_cast<int>(std::lround(-ry * std::sin(angle)))};
}

double Wrap(double angle) {
  const double a = std::fmod(angle, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

}  // namespace

void Screen::DrawEllipse(int x, int y, int r, int colour, std::optional<double> start,
                         std::optional<double> end, std::optional<double> aspect) {
  if (start.has_value() != end.has_value()) {
    Fail("DrawEllipse", "a start angle needs an end angle and the other way round");
  }
  if (r < 0 || r > kMaxRadius) {
    Fail("DrawEllipse",
         "radius " + std::to_string(r) + " is outside 0.." + std::to_string(kMaxRadius));
  }
  const double a = aspect.value_or(profile_->aspect);
  if (std::isnan(a) || a < 0) Fail("DrawEllipse", "aspect " + std::to_string(a) + " is not usable");
  if (start && (!std::isfinite(*start) || !std::isfinite(*end))) {
    Fail("DrawEllipse", "the angles must be finite numbers");
  }

  int rx = r;
  int ry = r;
  if (a < 1) {
    ry = static_cast<int>(std::lround(r * a));
  } else {
    rx = static_cast<int>(std::lround(r / a));
  }

  const int c = profile_->Reduce(colour);
  // The centre in absolute pixels: an int argument plus the viewport's corner.
  const std::int64_t cx = std::int64_t{viewport_.x1} + x;
  const std::int64_t cy = std::int64_t{viewport_.y1} + y;
  current_ = {x, y};
  ++generation_;
  // Everything an ellipse draws, radius lines included, lies within its radii of the
  // centre: one that misses the viewport draws nothing.
  if (cx + rx < viewport_.x1 || cx - rx > viewport_.x2 || cy + ry < viewport_.y1 ||
      cy - ry > viewport_.y2) {
    return;
  }

  // Calls f(dx, dy) for every outline pixel inside the viewport; pixels on the axes may
  // come twice. The outline is traced whole (at most 2^21 steps a quadrant), but only
  // the pixels inside go further.
  auto for_each_outline = [&](auto&& f) {
    TraceQuadrant(rx, ry, [&](std::int64_t qx, std::int64_t qy) {
      for (const auto& [dx, dy] : {std::pair{qx, qy}, {-qx, qy}, {-qx, -qy}, {qx, -qy}}) {
        if (InViewport(cx + dx, cy + dy)) f(static_cast<int>(dx), static_cast<int>(dy));
      }
    });
  };
  auto put = [&](int dx, int dy) { PutClipped(cx + dx, cy + dy, c); };

  if (!start) {
    for_each_outline(put);
    return;
  }

  const double s = std::fabs(*start);
  const double e = std::fabs(*end);
  const Point ps = EndPoint(Wrap(s), rx, ry);
  const Point pe = EndPoint(Wrap(e), rx, ry);

  if (ps == pe) {
    if (std::fabs(s - e) > std::numbers::pi) {
      for_each_outline(put);
    } else {
      put(ps.x, ps.y);
    }
  } else {
    const double ts = PixelAngle(ps.x, ps.y, rx, ry);
    const double te = PixelAngle(pe.x, pe.y, rx, ry);
    // The counter-clockwise sweep from the start pixel to the end pixel. Rounding can put
    // two close end pixels in the other order than their angles; the sweep then follows
    // the angles: nearly nothing, or nearly the whole outline.
    const double wanted = Wrap(Wrap(e) - Wrap(s));
    double sweep = Wrap(te - ts);
    if (sweep - wanted > std::numbers::pi) {
      sweep -= kTwoPi;
    } else if (wanted - sweep > std::numbers::pi) {
      sweep += kTwoPi;
    }
    for_each_outline([&](int dx, int dy) {
      if (Wrap(PixelAngle(dx, dy, rx, ry) - ts) <= sweep) put(dx, dy);
    });
    put(ps.x, ps.y);
    put(pe.x, pe.y);
  }

  if (*start < 0) LineAbsolute(cx, cy, cx + ps.x, cy + ps.y, c);
  if (*end < 0) LineAbsolute(cx, cy, cx + pe.x, cy + pe.y, c);
}

}  // namespace slots
