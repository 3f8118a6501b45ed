// Points, lines, boxes, ellipses, arcs and path drawings.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <numbers>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "platform/screen.h"

namespace slots {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Every pixel of the screen that is not colour 0, absolute coordinates.
PixelSet Lit(const Screen& s) {
  // Pixel takes absolute coordinates whatever the viewport is, so this scan also catches pixels
  // that leaked outside a viewport. Anything drawn in colour 0 is invisible to it.
  PixelSet lit;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      if (s.Pixel(x, y) != 0) lit.insert({x, y});
    }
  }
  return lit;
}

// Those inside the rectangle `r`.
PixelSet Lit(const Screen& s, const Rect& r) {
  // Both corners are inclusive, so {0, 0, 40, 40} covers 41 by 41 pixels.
  PixelSet lit;
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      if (s.Pixel(x, y) != 0) lit.insert({x, y});
    }
  }
  return lit;
}

// Collects the pixels of one exact colour, which Lit cannot do; the ellipse test needs this to
// tell a fill from the outline around it.
PixelSet PixelsOf(const Screen& s, int colour) {
  PixelSet set;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      if (s.Pixel(x, y) == colour) set.insert({x, y});
    }
  }
  return set;
}

const char* Name(ProfileId id) { return id == ProfileId::A ? "A" : id == ProfileId::B ? "B" : "C"; }

constexpr ProfileId kProfiles[] = {ProfileId::A, ProfileId::B, ProfileId::C};

// The ends of the int range, where an unguarded sum or difference of coordinates would overflow.
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

// Ends the test program if it is still running `seconds` after it was made, saying where
// the test stood: a primitive that walks billions of pixels fails here instead of holding
// up the suite for minutes.
class Watchdog {
 public:
  // The watching thread starts inside the initialiser and uses the mutex, the flag and the text at
  // once, so these must already be constructed. The time limit covers the object's whole life;
  // calling At does not restart it.
  explicit Watchdog(int seconds) : thread_([this, seconds] { Watch(seconds); }) {}
  ~Watchdog() {
    {
      // The flag is set under the mutex, so the watcher either sees it before it starts waiting or
      // is already waiting when the notification comes. Without the lock the wake-up could fall
      // between its check and its wait, and the join would last until the time limit.
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    finished_.notify_one();
    // Joining here keeps the members alive until the watcher has finished with them; destroying a
    // std::thread that is still joinable would also terminate the program.
    thread_.join();
  }
  // The thread holds a pointer to this object, so a copy could not take it over.
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // Call this before the work it names: the message printed at the time limit shows the last text
  // stored. The lock is needed because the watcher reads the text from its own thread.
  void At(std::string where) {
    std::lock_guard lock(mutex_);
    where_ = std::move(where);
  }

 private:
  void Watch(int seconds) {
    std::unique_lock lock(mutex_);
    // Waiting releases the mutex, so At can go on storing texts meanwhile. The predicate absorbs
    // spurious wake-ups and a flag set before the wait began; the result is false only if the time
    // ran out with done_ still unset.
    if (!finished_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
      std::fprintf(stderr, "still running after %d s at: %s\n", seconds, where_.c_str());
      std::fflush(stderr);
      // The test's own thread is stuck in a drawing call and cannot be stopped from here, so the
      // whole process ends without destructors, which would otherwise wait for it. The flush comes
      // first because _Exit need not write out buffers.
      std::_Exit(EXIT_FAILURE);
    }
  }

  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  std::string where_ = "the start";
  std::thread thread_;  // last: it uses the members above
};

// --- points, lines, boxes ----------------------------------------------------------------

TEST(PlotPoint, PointsOutsideTheViewportChangeNothing) {
  struct Case {
    Rect viewport;
    int x, y;
  };
  // The viewport {10, 20, 30, 40} is 21 pixels wide and high, so 20 is its last coordinate and 21
  // the first outside. With its offset origin, -1,0 would be the real screen pixel 9,20, so
  // missing clipping would light something.
  const Case cases[] = {
      {{0, 0, 99, 99}, -1, 0},   {{0, 0, 99, 99}, 0, -1},   {{0, 0, 99, 99}, 100, 0},
      {{0, 0, 99, 99}, 0, 100},  {{10, 20, 30, 40}, -1, 0}, {{10, 20, 30, 40}, 21, 5},
      {{10, 20, 30, 40}, 5, 21}, {{10, 20, 30, 40}, 0, -1},
  };
  for (const Case& c : cases) {
    Screen s;
    s.SetViewport(c.viewport.x1, c.viewport.y1, c.viewport.x2, c.viewport.y2);
    s.PlotPoint(c.x, c.y, 15);
    EXPECT_TRUE(Lit(s).empty()) << c.x << "," << c.y;
    // The current point moves to the requested place even though nothing was plotted there.
    EXPECT_EQ(s.current_point(), (Point{c.x, c.y}));
  }
}

// The colour keeps only the bits the profile has: 36 AND 15 is 4 on A, 3 AND 1 is 1 on B, 14 AND 3
// is 2 on C, and -1 AND 15 is 15.
TEST(PlotPoint, UsesViewportCoordinatesAndReducesTheColour) {
  struct Case {
    ProfileId profile;
    int colour;
    int expected;
  };
  for (const Case& c : {Case{ProfileId::A, 36, 4}, Case{ProfileId::B, 3, 1},
                        Case{ProfileId::C, 14, 2}, Case{ProfileId::A, -1, 15}}) {
    Screen s;
    s.OpenScreen(c.profile);
    s.SetViewport(10, 20, 30, 40);
    // The two points are opposite corners of the viewport, 0,0 at absolute 10,20 and 20,20 at
    // absolute 30,40, so both the offset and the inclusive far edge are checked.
    s.PlotPoint(0, 0, c.colour);
    s.PlotPoint(20, 20, c.colour);
    EXPECT_EQ(Lit(s), (PixelSet{{10, 20}, {30, 40}})) << Name(c.profile);
    EXPECT_EQ(s.Pixel(10, 20), c.expected) << Name(c.profile);
  }
}

TEST(DrawLine, IncludesBothEndsAndIsClippedToTheViewport) {
  Screen s;
  s.SetViewport(10, 10, 20, 20);
  s.DrawLine(-5, 3, 30, 3, 2);  // runs across the whole viewport and beyond
  // Row 3 of the viewport is absolute row 10 + 3 = 13, and both edge columns, 10 and 20, belong to
  // the line.
  PixelSet expected;
  for (int x = 10; x <= 20; ++x) expected.insert({x, 13});
  EXPECT_EQ(Lit(s), expected);
  // The current point is the end as given, not the place where the line was cut.
  EXPECT_EQ(s.current_point(), (Point{30, 3}));

  Screen d;
  d.DrawLine(5, 5, 8, 11, 1);
  const PixelSet lit = Lit(d);
  EXPECT_TRUE(lit.count({5, 5}) && lit.count({8, 11}));
  // Rows 5 to 11 make seven steps of the longer axis, though the line is only four columns wide.
  EXPECT_EQ(lit.size(), 7u);  // one pixel per row of the steep line
}

// The stepping rule of slanted lines: one pixel for every step along the longer axis and,
// on the other axis, the pixel nearest the exact line; where the exact line passes exactly
// halfway between two pixels, the one farther from the start point.
TEST(DrawLine, EachStepTakesTheNearestPixelAndTiesGoTowardTheEnd) {
  // The smallest tie: the middle pixel of a line 3 wide and 2 high.
  Screen forward;
  // At the middle column the exact line is at 10.5. Starting from row 10 the tie goes to 11; drawn
  // the other way it starts from row 11 and goes to 10. The two directions therefore light
  // different pixels.
  forward.DrawLine(10, 10, 12, 11, 1);
  EXPECT_EQ(Lit(forward), (PixelSet{{10, 10}, {11, 11}, {12, 11}}));
  Screen backward;
  backward.DrawLine(12, 11, 10, 10, 1);
  EXPECT_EQ(Lit(backward), (PixelSet{{10, 10}, {11, 10}, {12, 11}}));

  Screen s;
  s.OpenScreen(ProfileId::C);
  for (int dx = -12; dx <= 12; ++dx) {
    for (int dy = -12; dy <= 12; ++dy) {
      // The longer axis advances one pixel per step. With equal lengths either choice gives the
      // same diagonal, so the strict comparison is enough.
      const bool steep = std::abs(dy) > std::abs(dx);
      const int major = steep ? dy : dx;
      const int minor = steep ? dx : dy;
      const int m = std::abs(major);
      const int d = std::abs(minor);
      PixelSet expected;
      for (int i = 0; i <= m; ++i) {
        // Worked out in whole numbers, so ties are exact. For dx 12, dy 5 and step 6, 5 * 6 / 12
        // gives 2 with remainder 6; twice 6 reaches 12, so k becomes 3, the tie at 2.5 going away
        // from the start. A line of no length has m 0 and must skip the division.
        int k = m == 0 ? 0 : d * i / m;               // the pixel short of the exact line
        if (m != 0 && 2 * (d * i - k * m) >= m) ++k;  // halfway or more: the next one
        const int along = major < 0 ? -i : i;
        const int across = minor < 0 ? -k : k;
        expected.insert(steep ? std::pair{20 + across, 20 + along}
                              : std::pair{20 + along, 20 + across});
      }
      // Wipes the last line before the next. The ends lie between 8 and 32, so the area 0 to 40
      // leaves a margin in which stray pixels would show.
      s.FillBox(0, 0, 40, 40, 0);
      s.DrawLine(20, 20, 20 + dx, 20 + dy, 1);
      EXPECT_EQ(Lit(s, {0, 0, 40, 40}), expected)
          << "line from 20,20 to " << 20 + dx << "," << 20 + dy;
    }
  }
}

// A line cut by the viewport keeps exactly the pixels of the whole line that lie inside,
// wherever the cut falls among its steps.
TEST(DrawLine, ClippedLinesKeepThePixelsOfTheWholeLine) {
  // The viewport is 10 by 8 pixels, small enough that many of the lines enter and leave it in the
  // middle of their steps.
  const Rect v{100, 100, 109, 107};
  Screen whole;
  whole.OpenScreen(ProfileId::C);
  Screen cut;
  cut.OpenScreen(ProfileId::C);
  cut.SetViewport(v.x1, v.y1, v.x2, v.y2);
  // The 13 values 86, 89, ... 122 serve for both axes and lie before, inside and beyond the
  // viewport. Used for all four coordinates they give 13 to the fourth power, 28561 lines,
  // including single points.
  std::vector<int> ends;
  for (int c = 86; c <= 122; c += 3) ends.push_back(c);
  for (const int x1 : ends) {
    for (const int y1 : ends) {
      for (const int x2 : ends) {
        for (const int y2 : ends) {
          whole.DrawLine(x1, y1, x2, y2, 3);
          cut.DrawLine(x1 - v.x1, y1 - v.y1, x2 - v.x1, y2 - v.y1, 3);
          // Checks two pixels beyond each edge as well, where the clipped screen must stay at 0.
          for (int y = v.y1 - 2; y <= v.y2 + 2; ++y) {
            for (int x = v.x1 - 2; x <= v.x2 + 2; ++x) {
              const bool inside = x >= v.x1 && x <= v.x2 && y >= v.y1 && y <= v.y2;
              if (cut.Pixel(x, y) != (inside ? whole.Pixel(x, y) : 0)) {
                // FAIL leaves the test at the first wrong pixel, so one fault does not print
                // thousands of messages.
                FAIL() << "line " << x1 << "," << y1 << " to " << x2 << "," << y2 << ": pixel " << x
                       << "," << y;
              }
            }
          }
          // The area 84 to 124 contains every possible end, so nothing of this line is left on the
          // unclipped screen for the next comparison.
          whole.FillBox(84, 84, 124, 124, 0);
          cut.ClearViewport();
        }
      }
    }
  }
}

// A line whose ends lie anywhere in the int range plots inside the viewport the pixels of
// its part near the viewport, and takes no longer to do so.
TEST(DrawLine, FarEndsKeepThePixelsNearTheViewport) {
  // Offsets per step along a line. The two numbers have no common factor, so the pixel pattern
  // repeats from step to step and does not depend on how many steps away the line starts.
  struct Direction {
    int a, b;
  };
  const Direction directions[] = {{2, 1},  {1, 2},  {-2, 1},  {2, -1}, {-1, -2}, {3, 1},
                                  {1, -3}, {3, 2},  {-3, -2}, {5, 2},  {2, 5},   {4, 1},
                                  {7, 3},  {-7, 4}, {1, 1},   {-1, 1}};
  // One point inside the 100 by 100 viewport, two of its corners, and two points just outside its
  // left and bottom edges, so some lines only graze it.
  const Point through[] = {{37, 61}, {0, 0}, {99, 99}, {-3, 50}, {50, 102}};
  Watchdog watchdog(60);
  for (const Direction& dir : directions) {
    const int step = std::max(std::abs(dir.a), std::abs(dir.b));
    // For direction 2,1 this is 76 steps, or 152 pixels along the longer axis each way, which is
    // more than the viewport's size of 100.
    const int near = 150 / step + 1;      // just past the viewport
    // The 200 held back leaves room for what is added to the ends: on the x axis at most 99 from
    // the point and 100 from the viewport's origin, so even absolute coordinates still fit an int.
    const int far = (kMax - 200) / step;  // near the end of the int range
    for (const Point& q : through) {
      auto line = [&](Screen& s, int back, int ahead) {
        s.SetViewport(100, 50, 199, 149);
        s.DrawLine(q.x - back * dir.a, q.y - back * dir.b, q.x + ahead * dir.a, q.y + ahead * dir.b,
                   15);
      };
      Screen short_line;
      line(short_line, near, near);
      // Tries the line with both ends far away, then only the start, then only the end. All must
      // match the short line, which has the same direction and therefore settles its ties the same
      // way.
      for (const auto& [back, ahead] : {std::pair{far, far}, {far, near}, {near, far}}) {
        const std::string what = "direction " + std::to_string(dir.a) + "," +
                                 std::to_string(dir.b) + " through " + std::to_string(q.x) + "," +
                                 std::to_string(q.y) + ", " + std::to_string(back) +
                                 " steps back, " + std::to_string(ahead) + " ahead";
        Screen s;
        watchdog.At(what);
        line(s, back, ahead);
        // Compared through a bool so that a failure prints the lit pixels only, not two whole
        // screens of values.
        EXPECT_TRUE(s.pixels() == short_line.pixels())
            << what << "\n lit: " << ::testing::PrintToString(Lit(s))
            << "\n lit by the near part: " << ::testing::PrintToString(Lit(short_line));
      }
    }
  }
}

TEST(DrawBox, DrawsTheFourSidesOnlyInEitherCornerOrder) {
  for (const bool swapped : {false, true}) {
    Screen s;
    if (swapped) {
      s.DrawBox(8, 6, 2, 3, 9);
    } else {
      s.DrawBox(2, 3, 8, 6, 9);
    }
    PixelSet expected;
    // The corners are inserted by both loops; the set keeps them once.
    for (int x = 2; x <= 8; ++x) expected.insert({x, 3}), expected.insert({x, 6});
    for (int y = 3; y <= 6; ++y) expected.insert({2, y}), expected.insert({8, y});
    EXPECT_EQ(Lit(s), expected);
    // The current point becomes the second corner given, whichever corner of the box that is.
    EXPECT_EQ(s.current_point(), swapped ? (Point{2, 3}) : (Point{8, 6}));
  }
}

TEST(FillBox, FillsInclusiveClippedRectangle) {
  Screen s;
  s.SetViewport(100, 100, 109, 109);
  std::uint64_t reported = 0;
  // The observer is told how many pixels a call paints. Counts are added up, so the test does not
  // depend on the fill being reported in one piece.
  s.set_paint_observer([&](Screen::PaintKind kind, std::uint64_t n) {
    EXPECT_EQ(kind, Screen::PaintKind::Block);
    reported += n;
  });
  // Columns 5 to 7 become 105 to 107, and rows -3 to 12 are cut to 0 to 9, absolute 100 to 109.
  // That is 30 pixels, and the reported count must be these 30, not the 48 asked for. Colour 17 is
  // reduced to 1.
  s.FillBox(7, 12, 5, -3, 17);  // corners reversed, partly outside
  PixelSet expected;
  for (int y = 100; y <= 109; ++y) {
    for (int x = 105; x <= 107; ++x) expected.insert({x, y});
  }
  EXPECT_EQ(PixelsOf(s, 1), expected);
  EXPECT_EQ(Lit(s), expected);
  EXPECT_EQ(reported, expected.size());
  EXPECT_EQ(s.current_point(), (Point{5, -3}));
}

// --- ellipses ----------------------------------------------------------------------------

// The extent of everything drawn, relative to a centre: {left, right, up, down}.
std::vector<int> Extent(const Screen& s, int cx, int cy) {
  // A side on which nothing was drawn stays 0, so an empty screen gives four zeros, the same as a
  // single pixel at the centre.
  int left = 0, right = 0, up = 0, down = 0;
  for (const auto& [x, y] : Lit(s)) {
    left = std::max(left, cx - x);
    right = std::max(right, x - cx);
    up = std::max(up, cy - y);
    down = std::max(down, y - cy);
  }
  return {left, right, up, down};
}

// With an aspect below 1 the radius is horizontal and the vertical one is r times the aspect; from
// 1 upwards the radius is vertical and the horizontal one is r divided by it, as 20 / 3 = 6.67,
// rounded to 7. Halves round up.
TEST(DrawEllipse, RadiiFollowTheAspectRule) {
  struct Case {
    ProfileId profile;
    int r;
    // Empty means that the profile's own aspect applies.
    std::optional<double> aspect;
    int rx, ry;
  };
  const Case cases[] = {
      {ProfileId::A, 7, {}, 7, 5},      // 7 x 0.73 = 5.11
      {ProfileId::A, 5, {}, 5, 4},      // 3.65
      {ProfileId::B, 9, {}, 9, 7},      // 6.75
      {ProfileId::C, 9, {}, 9, 8},      // 7.5 rounds up
      {ProfileId::C, 6, {}, 6, 5},      // 5/6 exactly
      {ProfileId::A, 15, 0.5, 15, 8},   // 7.5 rounds up
      {ProfileId::A, 14, 0.5, 14, 7},   //
      {ProfileId::A, 10, 1.0, 10, 10},  // a = 1 counts as a >= 1
      {ProfileId::A, 10, 2.0, 5, 10},   // tall: the vertical radius is r
      {ProfileId::A, 15, 2.0, 8, 15},   // 7.5 rounds up
      {ProfileId::B, 20, 3.0, 7, 20},   // 6.67
      {ProfileId::A, 25, 0.1, 25, 3},   // 2.5 rounds up
      {ProfileId::C, 0, {}, 0, 0},      // one pixel
  };
  for (const Case& c : cases) {
    Screen s;
    s.OpenScreen(c.profile);
    s.DrawEllipse(100, 90, c.r, 1, {}, {}, c.aspect);
    EXPECT_EQ(Extent(s, 100, 90), (std::vector<int>{c.rx, c.rx, c.ry, c.ry}))
        << Name(c.profile) << " r " << c.r;
    const PixelSet lit = Lit(s);
    // The extent alone would accept a shape whose outermost pixels lie off the axes, so the four
    // tips are checked too.
    for (const auto& p :
         {std::pair{100 + c.rx, 90}, {100 - c.rx, 90}, {100, 90 - c.ry}, {100, 90 + c.ry}}) {
      EXPECT_TRUE(lit.count(p)) << Name(c.profile) << " r " << c.r;
    }
    EXPECT_EQ(s.current_point(), (Point{100, 90}));
  }
}

// A radius with an explicit aspect, so the expected radii do not depend on the profile.
struct Shape {
  int r;
  double aspect;
};
// Besides ordinary shapes these include very flat and very tall ones: 30 at 0.1 is 30 by 3, 30 at
// 5.0 is 6 by 30, and 40 at 0.05 is 40 by 2, where rounding bends the outline most.
const Shape kShapes[] = {{1, 1.0},  {2, 0.73}, {7, 0.73},  {9, 0.75},  {14, 0.5},
                         {30, 0.1}, {30, 5.0}, {60, 0.83}, {100, 1.0}, {40, 0.05}};

// The horizontal and vertical radius of a shape.
std::pair<int, int> Radii(const Shape& shape) {
  // Rounds to nearest with halves away from zero, which for radii means up: 14 * 0.5 is 7, and 7 *
  // 0.73 = 5.11 is 5.
  const auto scaled = [](double v) { return static_cast<int>(std::lround(v)); };
  if (shape.aspect < 1) return {shape.r, scaled(shape.r * shape.aspect)};
  return {scaled(shape.r / shape.aspect), shape.r};
}

TEST(DrawEllipse, OutlineIsClosedThinAndOnTheEllipse) {
  for (const Shape& shape : kShapes) {
    Screen s;
    s.DrawEllipse(300, 170, shape.r, 15, {}, {}, shape.aspect);
    // Taken before the fill below, so the thinness check at the end sees the outline only.
    const PixelSet outline = Lit(s);
    const auto [rx, ry] = Radii(shape);
    // Each pixel lies within one pixel of the true ellipse.
    for (const auto& [x, y] : outline) {
      double best = 1e9;
      // Searches 4000 points of the exact ellipse. On the largest, radius 100, they lie about 0.16
      // pixels apart, fine enough for a limit of one pixel. The sine is added to y because rows
      // count downwards while angles turn upwards.
      for (int i = 0; i < 4000; ++i) {
        const double t = i * 2 * std::numbers::pi / 4000;
        best = std::min(best, std::hypot(x - 300 - rx * std::cos(t), y - 170 + ry * std::sin(t)));
      }
      EXPECT_LT(best, 1.0) << "r " << shape.r << " pixel " << x << "," << y;
    }
    // Closed: a fill from the centre stays inside (the outline is the border colour).
    if (rx >= 2 && ry >= 2) {
      // The fill stops at colour 15, so a gap in the outline would let colour 4 escape. The two
      // smallest shapes, with a radius of 1, are left out.
      s.FillArea(300, 170, 4, 15);
      for (const auto& [x, y] : PixelsOf(s, 4)) {
        const double dx = (x - 300.0) / rx, dy = (y - 170.0) / ry;
        // Below 1 means strictly inside the exact ellipse, so even a leak of a single pixel is
        // found, not just one that floods the screen.
        EXPECT_LT(dx * dx + dy * dy, 1.0) << "leak at " << x << "," << y << " r " << shape.r;
      }
      EXPECT_EQ(s.Pixel(0, 0), 0);
      EXPECT_EQ(s.Pixel(300, 170), 4);
    }
    // Thin: no 2x2 block is fully lit.
    for (const auto& [x, y] : outline) {
      EXPECT_FALSE(outline.count({x + 1, y}) && outline.count({x, y + 1}) &&
                   outline.count({x + 1, y + 1}))
          << "r " << shape.r << " block at " << x << "," << y;
    }
  }
}

// Also where the ellipse only touches the viewport with its outermost pixel, or misses it by
// one (radii 40 and 29 on profile A).
TEST(DrawEllipse, IsClippedToTheViewport) {
  const Rect v{130, 100, 169, 129};
  struct Case {
    Point centre;  // absolute
    bool touches;
  };
  // Radius 40 gives 40 by 29 on profile A. A centre at x 90 reaches column 130, the viewport's
  // first, and one at 89 ends at 129; at y 158 the top is row 129, the viewport's last, and at 159
  // it is row 130.
  const Case cases[] = {
      {{120, 110}, true}, {{90, 110}, true},   {{89, 110}, false},
      {{209, 110}, true}, {{210, 110}, false}, {{150, 71}, true},
      {{150, 70}, false}, {{150, 158}, true},  {{150, 159}, false},
  };
  for (const Case& c : cases) {
    for (const bool arc : {false, true}) {
      // The arc runs from the upper right over the top, the left and the bottom to the lower
      // right, with both radius lines.
      const std::optional<double> start = arc ? std::optional(-0.5) : std::nullopt;
      const std::optional<double> end = arc ? std::optional(-5.5) : std::nullopt;
      Screen whole;
      whole.DrawEllipse(c.centre.x, c.centre.y, 40, 14, start, end);
      Screen clipped;
      clipped.SetViewport(v.x1, v.y1, v.x2, v.y2);
      clipped.DrawEllipse(c.centre.x - v.x1, c.centre.y - v.y1, 40, 14, start, end);
      // The expected picture is the unclipped one cut to the viewport afterwards, so clipping must
      // change nothing inside it.
      const PixelSet expected = Lit(whole, v);
      // An ellipse that misses the viewport misses it as an arc too. The reverse does not hold:
      // the arc omits the part around the rightmost point, which is the only pixel that touches
      // when the centre is at 90,110.
      if (!arc || !c.touches) {
        EXPECT_EQ(expected.empty(), !c.touches) << c.centre.x << "," << c.centre.y;
      }
      EXPECT_EQ(Lit(clipped), expected) << c.centre.x << "," << c.centre.y << (arc ? " arc" : "");
      EXPECT_EQ(clipped.current_point(), (Point{c.centre.x - v.x1, c.centre.y - v.y1}));
    }
  }
}

// Offset of the end point at angle a, rounded as the arc's end pixels are.
std::pair<int, int> EndOffset(double a, int rx, int ry) {
  // The sine is negated because screen rows grow downwards: a quarter turn with radii 14 and 7
  // gives 0,-7, the pixel at the top.
  return {static_cast<int>(std::lround(rx * std::cos(a))),
          static_cast<int>(std::lround(-ry * std::sin(a)))};
}

TEST(DrawEllipse, ArcFromZeroTo160IsTheUpperDome) {
  // 160 radians is 160 - 25 x 2 pi, about 167.3 degrees.
  const double end = 160 - 25 * 2 * std::numbers::pi;
  EXPECT_NEAR(end * 180 / std::numbers::pi, 167.3, 0.05);
  for (const ProfileId id : kProfiles) {
    Screen s;
    s.OpenScreen(id);
    s.DrawEllipse(25, 12, 9, 1, 0.0, 160.0);
    const int ry = static_cast<int>(std::lround(9 * s.profile().aspect));
    const PixelSet arc = Lit(s);
    // The cosine of 167.3 degrees is about -0.976 and the sine 0.22. Nine across gives -8.8,
    // rounded to -9, and a vertical radius of 7 or 8 gives -1.5 or -1.8, rounded to -2, so the end
    // pixel is the same on every profile.
    const auto [ex, ey] = EndOffset(end, 9, ry);
    EXPECT_EQ(ex, -9);
    EXPECT_EQ(ey, -2);
    EXPECT_TRUE(arc.count({34, 12})) << Name(id);            // start: the rightmost point
    EXPECT_TRUE(arc.count({25 + ex, 12 + ey})) << Name(id);  // end: (16,10)
    EXPECT_TRUE(arc.count({25, 12 - ry})) << Name(id);       // the top
    EXPECT_FALSE(arc.count({25, 12 + ry})) << Name(id);
    EXPECT_FALSE(arc.count({16, 12})) << Name(id);  // leftmost point lies beyond 167 degrees
    for (const auto& [x, y] : arc) {
      EXPECT_LE(y, 12) << Name(id) << " " << x << "," << y;
      // Dividing each offset by its radius turns the ellipse into a circle, so the angle can be
      // compared with the arc's end. On profile A the end pixel 16,10 gives 2.86 against the end's
      // 2.92.
      EXPECT_LE(std::atan2((12.0 - y) / ry, (x - 25.0) / 9), end) << x << "," << y;
    }
    // Every pixel of the arc belongs to the full outline.
    Screen full;
    full.OpenScreen(id);
    full.DrawEllipse(25, 12, 9, 1);
    const PixelSet outline = Lit(full);
    for (const auto& p : arc) EXPECT_TRUE(outline.count(p)) << Name(id);
  }
}

TEST(DrawEllipse, ArcFrom180To240RunsThroughTheBottom) {
  // 180 rad is about 233.2 degrees, 240 rad about 71.0 degrees: counter-clockwise from the
  // lower left through the bottom and the right to the upper right.
  Screen s;
  s.DrawEllipse(25, 15, 14, 6, 180.0, 240.0, 0.5);
  const PixelSet arc = Lit(s);
  // After removing whole turns the angles are about 4.07 and 1.24. The start rounds from -8.4,5.6
  // to -8,6 and the end from 4.6,-6.6 to 5,-7. The end being the smaller angle, the arc has to
  // pass through 0.
  const auto [sx, sy] = EndOffset(std::fmod(180.0, 2 * std::numbers::pi), 14, 7);
  const auto [ex, ey] = EndOffset(std::fmod(240.0, 2 * std::numbers::pi), 14, 7);
  EXPECT_EQ(std::pair(sx, sy), std::pair(-8, 6));
  EXPECT_EQ(std::pair(ex, ey), std::pair(5, -7));
  EXPECT_TRUE(arc.count({25 + sx, 15 + sy}));
  EXPECT_TRUE(arc.count({25 + ex, 15 + ey}));
  EXPECT_TRUE(arc.count({25, 22}));   // bottom
  EXPECT_TRUE(arc.count({39, 15}));   // rightmost
  EXPECT_FALSE(arc.count({25, 8}));   // top
  EXPECT_FALSE(arc.count({11, 15}));  // leftmost
  EXPECT_EQ(s.Pixel(25 + ex, 15 + ey), 6);
}

// Arcs always run counter-clockwise from start to end, so exchanging the angles draws the rest of
// the ellipse. Together the two must leave no gap where they meet.
TEST(DrawEllipse, ArcAndItsComplementMakeTheWholeOutline) {
  struct Case {
    double s, e;
  };
  const Case cases[] = {
      {0, 160},  {180, 240}, {0.3, 2.0}, {2.0, 0.3}, {1.0, 1.2}, {5.5, 0.2}, {0, std::numbers::pi},
      {1e6, 2e6}};
  for (const Shape& shape : kShapes) {
    Screen full;
    full.DrawEllipse(300, 170, shape.r, 1, {}, {}, shape.aspect);
    const PixelSet outline = Lit(full);
    for (const Case& c : cases) {
      const auto [rx, ry] = Radii(shape);
      const auto [sx, sy] = EndOffset(std::fmod(c.s, 2 * std::numbers::pi), rx, ry);
      const auto [ex, ey] = EndOffset(std::fmod(c.e, 2 * std::numbers::pi), rx, ry);
      // When both ends round to one pixel the call draws a single pixel or the whole outline, so
      // the two arcs need not complement each other; EndPointsOnOnePixel covers that case.
      if (sx == ex && sy == ey) continue;  // one end pixel: the same-pixel rule
      Screen a;
      a.DrawEllipse(300, 170, shape.r, 1, c.s, c.e, shape.aspect);
      Screen b;
      b.DrawEllipse(300, 170, shape.r, 1, c.e, c.s, shape.aspect);
      PixelSet both = Lit(a);
      const PixelSet other = Lit(b);
      both.insert(other.begin(), other.end());
      for (const auto& p : outline) {
        EXPECT_TRUE(both.count(p)) << "r " << shape.r << " arc " << c.s << ".." << c.e;
      }
      // Apart from the rounded end pixels, an arc never leaves the outline.
      for (const auto& p : Lit(a)) {
        // An end pixel is rounded from its exact angle, separately from the outline, and may fall
        // beside it, so the two ends are allowed as exceptions.
        EXPECT_TRUE(outline.count(p) || p == std::pair(300 + sx, 170 + sy) ||
                    p == std::pair(300 + ex, 170 + ey))
            << "r " << shape.r << " arc " << c.s << ".." << c.e;
      }
    }
  }
}

TEST(DrawEllipse, AnglesActModuloTwoPi) {
  const double two_pi = 2 * std::numbers::pi;
  Screen big;
  big.DrawEllipse(100, 100, 30, 3, 0.0, 160.0);
  Screen small;
  small.DrawEllipse(100, 100, 30, 3, 0.0, 160.0 - 25 * two_pi);
  EXPECT_EQ(big.pixels(), small.pixels());
  Screen shifted;
  // Start and end are moved by different numbers of turns, 4 and 7. The three extra turns between
  // them must not make the arc longer.
  shifted.DrawEllipse(100, 100, 30, 3, 0.5 + 4 * two_pi, 2.5 + 7 * two_pi);
  Screen plain;
  plain.DrawEllipse(100, 100, 30, 3, 0.5, 2.5);
  EXPECT_EQ(shifted.pixels(), plain.pixels());
}

TEST(DrawEllipse, NegativeAnglesDrawRadiusLines) {
  const double half_pi = std::numbers::pi / 2;
  const double pi = std::numbers::pi;
  struct Case {
    double s, e;
    // The start angle belongs to the first and the end angle to the second, so each flag tests the
    // sign of one argument alone.
    bool line_up, line_left;  // radius to the top (90 degrees) and to the left (180 degrees)
  };
  const Case cases[] = {
      {half_pi, pi, false, false},
      {-half_pi, pi, true, false},
      {half_pi, -pi, false, true},
      {-half_pi, -pi, true, true},
      {-(half_pi + 2 * pi), -(pi + 4 * pi), true, true},  // the sign counts, not the turn
  };
  for (const Case& c : cases) {
    Screen s;
    s.DrawEllipse(200, 150, 20, 9, c.s, c.e, 1.0);
    // Runs from 1 to 19: the centre would be lit by either radius line, and distance 20 is the arc
    // itself.
    for (int k = 1; k < 20; ++k) {
      EXPECT_EQ(s.Pixel(200, 150 - k) == 9, c.line_up) << c.s << " " << c.e << " k " << k;
    }
    for (int k = 1; k < 20; ++k) {
      EXPECT_EQ(s.Pixel(200 - k, 150) == 9, c.line_left) << c.s << " " << c.e << " k " << k;
    }
    // The arc itself is the upper left quarter in every case.
    EXPECT_EQ(s.Pixel(200, 130), 9);
    EXPECT_EQ(s.Pixel(180, 150), 9);
    int quarter = 0;
    for (const auto& [x, y] : Lit(s)) {
      EXPECT_TRUE(x <= 200 && y <= 150) << x << "," << y;
      // Counts only pixels off both axes, which the radius lines cannot reach, so the count proves
      // that the arc was drawn between its ends.
      quarter += x < 200 && y < 150;
    }
    EXPECT_GT(quarter, 20);
    EXPECT_EQ(s.current_point(), (Point{200, 150}));
  }
}

TEST(DrawEllipse, EndPointsOnOnePixel) {
  const double two_pi = 2 * std::numbers::pi;
  struct Case {
    int r;
    double s, e;
    // What decides is the distance between the two angles as given: a whole turn or more apart
    // means the full outline, while a turn added to both alike, as in the sixth case, changes
    // nothing.
    bool whole;  // otherwise the single end pixel
  };
  const Case cases[] = {
      {1, 0.1, 0.2, false},          // both round to (1,0)
      {1, 0.1, 0.1 + two_pi, true},  // the same pixel a whole turn apart
      {20, 1.0, 1.0, false},
      {20, 1.0, 1.0 + two_pi, true},
      {20, 0.0, 2 * two_pi, true},
      {20, 3.0 + two_pi, 3.0 + two_pi + 0.001, false},
      {20, 3.0, 3.0 + 0.9 * std::numbers::pi, false},  // different pixels: an ordinary arc
  };
  for (const Case& c : cases) {
    Screen full;
    full.DrawEllipse(200, 150, c.r, 5, {}, {}, 1.0);
    Screen s;
    s.DrawEllipse(200, 150, c.r, 5, c.s, c.e, 1.0);
    const PixelSet lit = Lit(s);
    if (c.whole) {
      EXPECT_EQ(lit, Lit(full)) << c.r << " " << c.s << " " << c.e;
    } else if (EndOffset(c.s, c.r, c.r) == EndOffset(c.e, c.r, c.r)) {
      const auto [dx, dy] = EndOffset(c.s, c.r, c.r);
      EXPECT_EQ(lit, (PixelSet{{200 + dx, 150 + dy}})) << c.r << " " << c.s << " " << c.e;
    } else {
      // Neither a single pixel nor the full outline: ends on different pixels give an ordinary
      // arc.
      EXPECT_GT(lit.size(), 10u);
      EXPECT_LT(lit.size(), Lit(full).size());
    }
  }
}

TEST(DrawEllipse, RejectsUnusableArguments) {
  Screen s;
  // The unusable arguments are a negative radius, one angle without the other, a negative or
  // undefined aspect, and an infinite angle.
  EXPECT_THROW(s.DrawEllipse(10, 10, -1, 1), ProgramError);
  EXPECT_THROW(s.DrawEllipse(10, 10, 5, 1, 1.0, std::nullopt), ProgramError);
  EXPECT_THROW(s.DrawEllipse(10, 10, 5, 1, {}, {}, -0.5), ProgramError);
  EXPECT_THROW(s.DrawEllipse(10, 10, 5, 1, {}, {}, std::nan("")), ProgramError);
  EXPECT_THROW(s.DrawEllipse(10, 10, 5, 1, 0.0, INFINITY), ProgramError);
  // The arguments are checked before anything is drawn, so a rejected call leaves the screen as it
  // was.
  EXPECT_TRUE(Lit(s).empty());
}

// --- paths -------------------------------------------------------------------------------

TEST(DrawPath, DrawsTheSegmentsInThePathColourNotTheTextColour) {
  struct Case {
    ProfileId profile;
    int colour;
  };
  for (const Case& c : {Case{ProfileId::A, 15}, Case{ProfileId::B, 1}, Case{ProfileId::C, 3}}) {
    Screen s;
    s.OpenScreen(c.profile);
    // Leaves the current point at 42,10, where the path begins. M draws from there to its target
    // instead of jumping, so the expected picture has a segment from 42,10 to 44,14.
    s.DrawLine(30, 10, 42, 10, 2);
    s.SetTextColour(3 - (c.colour == 3));  // any colour other than the path colour
    s.DrawPath("M44,14,D3,R1,D2,R1");
    EXPECT_EQ(s.current_point(), (Point{46, 19}));

    Screen expected;
    expected.OpenScreen(c.profile);
    expected.DrawLine(30, 10, 42, 10, 2);
    for (const auto& [a, b] : {std::pair(Point{42, 10}, Point{44, 14}),
                               {Point{44, 14}, Point{44, 17}},
                               {Point{44, 17}, Point{45, 17}},
                               {Point{45, 17}, Point{45, 19}},
                               {Point{45, 19}, Point{46, 19}}}) {
      expected.DrawLine(a.x, a.y, b.x, b.y, c.colour);
    }
    EXPECT_EQ(s.pixels(), expected.pixels()) << Name(c.profile);
    EXPECT_EQ(s.Pixel(46, 19), c.colour);
    EXPECT_EQ(s.Pixel(44, 15), c.colour);
  }
}

TEST(DrawPath, ColourCommandLastsUntilTheScreenIsOpenedAgain) {
  Screen s;
  // Sets the current point to 0,0 without lighting a pixel.
  s.PlotPoint(0, 0, 0);
  s.DrawPath("C4 R5");
  EXPECT_EQ(s.Pixel(5, 0), 4);
  s.SetTextColour(2);
  // Neither the new text colour nor the start of another path resets the colour, so this row is
  // still drawn in 4.
  s.DrawPath("M0,2 R5");
  EXPECT_EQ(s.Pixel(5, 2), 4);
  EXPECT_EQ(s.path_colour(), 4);
  s.DrawPath("C36");
  EXPECT_EQ(s.path_colour(), 4);  // reduced: 36 AND 15
  s.DrawPath("C9");
  // Opening the screen restores the path colour to the profile's default, 15 on A, although C9
  // came just before.
  s.OpenScreen(ProfileId::A);
  EXPECT_EQ(s.path_colour(), 15);
  s.DrawPath("M0,0 R1");
  EXPECT_EQ(s.Pixel(1, 0), 15);

  s.OpenScreen(ProfileId::B);
  // Profile B keeps one bit, so 2 becomes 0 and the path draws dark on dark.
  s.DrawPath("C2 M0,0 R3");
  EXPECT_EQ(s.Pixel(3, 0), 0);
  EXPECT_EQ(s.path_colour(), 0);
}

TEST(DrawPath, SeparatorsCaseAndDefaultSteps) {
  Screen plain;
  // The variants must follow the same points: 10,12 then 13,12 then 13,11 then 12,11 and finally
  // 12,12. A direction without a number counts as 1, so U and D in the second variant equal U1 and
  // D1.
  plain.DrawPath("M10,10,D2,R3,U1,L1,C5,D1");
  for (const char* variant : {"m10,10;d2;r3;u1;l1;c5;d1", "M10,10 D2 R3 U L C5 D",
                              "M 10, 10 , d 2 ,; R3U1L1C5D1", "  M10,10,D2,,R3 u1 l1 c5 d1;"}) {
    Screen s;
    s.DrawPath(variant);
    EXPECT_EQ(s.pixels(), plain.pixels()) << variant;
    EXPECT_EQ(s.current_point(), plain.current_point()) << variant;
  }
  EXPECT_EQ(plain.current_point(), (Point{12, 12}));
}

TEST(DrawPath, WorksInViewportCoordinatesAndIsClipped) {
  Screen s;
  s.SetViewport(100, 50, 109, 59);
  s.PlotPoint(2, 2, 0);
  // From 2,2 the path goes right to 22,2, down to 22,5 outside the viewport, and left to -18,5.
  // Only the two horizontal parts show, as absolute rows 52 and 55, and the current point is kept
  // outside.
  s.DrawPath("R20 D3 L40");
  PixelSet expected;
  for (int x = 102; x <= 109; ++x) expected.insert({x, 52});
  for (int x = 100; x <= 109; ++x) expected.insert({x, 55});
  EXPECT_EQ(Lit(s), expected);
  EXPECT_EQ(s.current_point(), (Point{-18, 5}));
}

TEST(DrawPath, AbsurdNumbersAreHeldInRange) {
  Screen s;
  s.PlotPoint(0, 0, 0);
  // A number too long for an int is held at a limit instead of overflowing, and the line still
  // covers the rest of the row.
  s.DrawPath("R99999999999999999999999999999999");
  for (int x = 0; x < s.width(); ++x) EXPECT_EQ(s.Pixel(x, 0), 15) << x;
  s.DrawPath("L999999999 L999999999 L999999999 D5");  // far off the screen and back
  // Still just the first row: the strokes to the left retrace it, and the downward stroke must
  // happen off the screen, or it would add five pixels.
  EXPECT_EQ(Lit(s).size(), static_cast<std::size_t>(s.width()));
}

TEST(DrawPath, MalformedCommandsAreProgrammingErrors) {
  // Covers unknown letters, M with a missing coordinate or a space in place of the comma, C
  // without its number, and minus signs, which no command accepts.
  for (const char* bad : {"X5", "M10", "M10,", "M,5", "M10 20", "C", "R-5", "M-1,2", "?"}) {
    Screen s;
    EXPECT_THROW(s.DrawPath(bad), ProgramError) << bad;
  }
  Screen s;
  // An empty path, or one of separators alone, has no commands and is valid.
  EXPECT_NO_THROW(s.DrawPath(""));
  EXPECT_NO_THROW(s.DrawPath(" ,; "));
  EXPECT_TRUE(Lit(s).empty());
}

// --- extreme arguments -------------------------------------------------------------------

// Every primitive takes any int: it draws what falls inside the viewport, quickly, and
// nothing outside it. The cases run under the sanitizers too (make sanitize).
struct ExtremeCase {
  // Also becomes the last part of the test's name, so it must be unique and consist of letters,
  // digits and underscores only.
  const char* name;
  std::function<void(Screen&)> call;
  std::function<bool(int x, int y)> lit = {};  // viewport coordinates; none: nothing drawn
  bool rejected = false;                       // a programming error instead
};

// GoogleTest finds this by its name and argument type and prints the case's name; by default it
// would dump the object's bytes.
void PrintTo(const ExtremeCase& c, std::ostream* os) { *os << c.name; }

class ExtremeArgumentsTest : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeArgumentsTest, DrawOnlyWhatFallsInsideTheViewport) {
  const ExtremeCase& c = GetParam();
  const Rect v{100, 50, 199, 149};
  Screen s;
  s.SetViewport(v.x1, v.y1, v.x2, v.y2);
  {
    // The inner block ends the watchdog before the pixels are compared, so the 30 seconds apply to
    // the drawing call alone.
    Watchdog watchdog(30);
    watchdog.At(c.name);
    if (c.rejected) {
      EXPECT_THROW(c.call(s), ProgramError);
    } else {
      c.call(s);
    }
  }
  PixelSet expected;
  for (int y = v.y1; y <= v.y2; ++y) {
    for (int x = v.x1; x <= v.x2; ++x) {
      // The predicate takes viewport coordinates while the set holds absolute ones. An empty
      // predicate leaves the set empty, and since Lit scans the whole screen, stray pixels outside
      // the viewport fail too.
      if (c.lit && c.lit(x - v.x1, y - v.y1)) expected.insert({x, y});
    }
  }
  EXPECT_EQ(Lit(s), expected);
}

// Twice this value, 2,000,000,000, still fits an int, which the half-slope cases rely on.
constexpr int kFar = 1'000'000'000;
constexpr int kHuge = 1 << 20;  // the largest radius
constexpr double kHalfPi = std::numbers::pi / 2;

// The predicates are worked out by hand. In a circle of radius 1,048,576 the curve drops 50 * 50 /
// (2 * 1,048,576), about 0.001 pixels, across half the viewport, so its top is a straight row. On
// the half slope, column 1 is at 0.5: drawn outwards the tie goes to row 1, (x + 1) / 2, and drawn
// back towards the origin to row 0, x / 2. Equal negative angles leave one end pixel and the
// radius line to a centre far below.
INSTANTIATE_TEST_SUITE_P(
    Primitives, ExtremeArgumentsTest,
    ::testing::Values(
        ExtremeCase{"PointAtIntMax", [](Screen& s) { s.PlotPoint(kMax, kMax, 15); }},
        ExtremeCase{"PointAtIntMin", [](Screen& s) { s.PlotPoint(kMin, kMin, 15); }},
        ExtremeCase{"FillBoxToIntMax", [](Screen& s) { s.FillBox(0, 0, kMax, 5, 15); },
                    [](int, int y) { return y <= 5; }},
        ExtremeCase{"FillBoxOverTheIntRange",
                    [](Screen& s) { s.FillBox(kMin, kMin, kMax, kMax, 15); },
                    [](int, int) { return true; }},
        ExtremeCase{"FillBoxBeyondTheRight",
                    [](Screen& s) { s.FillBox(kMax - 1, 0, kMax, 99, 15); }},
        ExtremeCase{"FillBoxFromIntMin", [](Screen& s) { s.FillBox(kMin, 10, 0, 12, 15); },
                    [](int x, int y) { return x == 0 && y >= 10 && y <= 12; }},
        ExtremeCase{"BoxRoundTheIntRange",
                    [](Screen& s) { s.DrawBox(kMin, kMin, kMax, kMax, 15); }},
        ExtremeCase{"BoxReachingFarOut", [](Screen& s) { s.DrawBox(5, 5, kFar, kFar, 15); },
                    [](int x, int y) { return (y == 5 && x >= 5) || (x == 5 && y >= 5); }},
        ExtremeCase{"LineAcrossTheIntRange", [](Screen& s) { s.DrawLine(kMin, 7, kMax, 7, 15); },
                    [](int, int y) { return y == 7; }},
        ExtremeCase{"LineDownTheIntRange", [](Screen& s) { s.DrawLine(7, kMax, 7, kMin, 15); },
                    [](int x, int) { return x == 7; }},
        ExtremeCase{"DiagonalOverTheIntRange",
                    [](Screen& s) { s.DrawLine(kMin, kMin, kMax, kMax, 15); },
                    [](int x, int y) { return x == y; }},
        ExtremeCase{"FarAntidiagonal",
                    [](Screen& s) { s.DrawLine(-kFar, kFar + 99, kFar + 99, -kFar, 15); },
                    [](int x, int y) { return x + y == 99; }},
        ExtremeCase{"HalfSlopeTiesStepTowardTheFarEnd",
                    [](Screen& s) { s.DrawLine(0, 0, 2 * kFar, kFar, 15); },
                    [](int x, int y) { return y == (x + 1) / 2; }},
        ExtremeCase{"HalfSlopeTiesStepTowardTheOrigin",
                    [](Screen& s) { s.DrawLine(2 * kFar, kFar, 0, 0, 15); },
                    [](int x, int y) { return y == x / 2; }},
        ExtremeCase{"EllipseCentredAtIntMax",
                    [](Screen& s) { s.DrawEllipse(kMax, kMax, kHuge, 15); }},
        ExtremeCase{"ArcWithRadiiCentredAtIntMin",
                    [](Screen& s) { s.DrawEllipse(kMin, kMin, kHuge, 15, -1.0, -2.0); }},
        ExtremeCase{"TopOfAHugeCircle",
                    [](Screen& s) { s.DrawEllipse(50, 50 + kHuge, kHuge, 15, {}, {}, 1.0); },
                    [](int, int y) { return y == 50; }},
        ExtremeCase{"TopOfAHugeArc",
                    [](Screen& s) { s.DrawEllipse(50, 50 + kHuge, kHuge, 15, 1.0, 2.0, 1.0); },
                    [](int, int y) { return y == 50; }},
        ExtremeCase{
            "RadiusOfAHugeArc",
            [](Screen& s) { s.DrawEllipse(50, 50 + kHuge, kHuge, 15, -kHalfPi, -kHalfPi, 1.0); },
            [](int x, int y) { return x == 50 && y >= 50; }},
        ExtremeCase{
            "RadiusBeyondTheLargest", [](Screen& s) { s.DrawEllipse(50, 50, kMax, 15); }, {}, true},
        ExtremeCase{"FillAreaAtIntMax", [](Screen& s) { s.FillArea(kMax, kMax, 15); }},
        ExtremeCase{"FillAreaAtIntMin", [](Screen& s) { s.FillArea(kMin, kMin, 15); }},
        ExtremeCase{"PatternFillAtIntMin",
                    [](Screen& s) { s.FillAreaWithPattern(kMin, 0, "\xff\xff\xff\xff"); }},
        ExtremeCase{
            "PathFromAPointAtIntMax",
            [](Screen& s) {
              s.DrawLine(5, 0, 5, kMax, 0);  // leaves the current point at 5,kMax
              // M draws from the current point, so this stroke comes up from far below to 5,4 and
              // lights column 5 from row 4 down; R3 then adds columns 6 to 8 of row 4.
              s.DrawPath("M5,4 R3");
            },
            [](int x, int y) { return (x == 5 && y >= 4) || (y == 4 && x >= 5 && x <= 8); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace slots
