// Boundary fills with a colour and with a pattern.

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace slots {
namespace {

constexpr ProfileId kProfiles[] = {ProfileId::A, ProfileId::B, ProfileId::C};
const char* Name(ProfileId id) { return id == ProfileId::A ? "A" : id == ProfileId::B ? "B" : "C"; }

// The region of the rule, found the plain way: breadth first over 4 neighbours inside
// the viewport, through pixels that are not of the border colour. Absolute coordinates.
std::vector<bool> ReferenceRegion(const Screen& s, int ax, int ay, int border) {
  std::vector<bool> in(s.pixels().size(), false);
  const Rect v = s.viewport();
  auto open = [&](int x, int y) {
    return x >= v.x1 && x <= v.x2 && y >= v.y1 && y <= v.y2 && s.Pixel(x, y) != border &&
           !in[y * s.width() + x];
  };
  std::deque<Point> queue;
  if (open(ax, ay)) {
    in[ay * s.width() + ax] = true;
    queue.push_back({ax, ay});
  }
  while (!queue.empty()) {
    const Point p = queue.front();
    queue.pop_front();
    for (const Point n : {Point{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}}) {
      if (open(n.x, n.y)) {
        in[n.y * s.width() + n.x] = true;
        queue.push_back(n);
      }
    }
  }
  return in;
}

// Random blobs and strokes of every colour over the whole screen.
void Scribble(Screen& s, std::uint32_t seed) {
  std::mt19937 rng(seed);
  const int colours = s.profile().colours;
  for (int i = 0; i < 300; ++i) {
    const int x = static_cast<int>(rng() % s.width());
    const int y = static_cast<int>(rng() % s.height());
    const int c = static_cast<int>(rng() % colours);
    switch (rng() % 3) {
      case 0:
        s.DrawLine(x, y, x + static_cast<int>(rng() % 120) - 60,
                   y + static_cast<int>(rng() % 80) - 40, c);
        break;
      case 1:
        s.DrawEllipse(x, y, static_cast<int>(rng() % 40), c);
        break;
      default:
        s.FillBox(x, y, x + static_cast<int>(rng() % 12), y + static_cast<int>(rng() % 12), c);
    }
  }
}

struct Observed {
  Screen::PaintKind kind{};
  std::uint64_t pixels = 0;
  int calls = 0;
};

void Observe(Screen& s, Observed& o) {
  s.set_paint_observer([&o](Screen::PaintKind kind, std::uint64_t n) {
    o.kind = kind;
    o.pixels += n;
    ++o.calls;
  });
}

TEST(FillArea, PaintsExactlyTheRegionOfTheRule) {
  for (const ProfileId id : kProfiles) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      Screen s;
      s.OpenScreen(id);
      Scribble(s, seed);
      s.SetViewport(s.width() / 8, s.height() / 8, s.width() * 3 / 4, s.height() * 5 / 6);
      const int fill = 1;
      const int border = static_cast<int>(seed) % s.profile().colours;
      const Point seed_point{37, 21};
      const int ax = s.viewport().x1 + seed_point.x;
      const int ay = s.viewport().y1 + seed_point.y;
      const std::vector<bool> region = ReferenceRegion(s, ax, ay, border);
      const std::vector<std::uint8_t> before = s.pixels();
      Observed o;
      Observe(s, o);
      s.FillArea(seed_point.x, seed_point.y, fill, border);

      std::uint64_t count = 0;
      for (std::size_t i = 0; i < region.size(); ++i) {
        ASSERT_EQ(s.pixels()[i], region[i] ? fill : before[i])
            << Name(id) << " seed " << seed << " pixel " << i % s.width() << "," << i / s.width();
        count += region[i];
      }
      EXPECT_EQ(o.pixels, count) << Name(id) << " seed " << seed;
      if (count > 0) {
        EXPECT_EQ(o.kind, Screen::PaintKind::Area);
      }
      EXPECT_EQ(s.current_point(), seed_point);
    }
  }
}

TEST(FillArea, NothingWhenTheSeedIsOnTheBorderOrOutsideTheViewport) {
  struct Case {
    int x, y;
  };
  for (const Case c : {Case{5, 5}, Case{-1, 3}, Case{3, -1}, Case{20, 3}, Case{3, 11}}) {
    Screen s;
    s.SetViewport(100, 100, 119, 110);
    s.FillBox(5, 0, 5, 10, 4);  // a wall of the border colour through the seed (5,5)
    const std::vector<std::uint8_t> before = s.pixels();
    Observed o;
    Observe(s, o);
    s.FillArea(c.x, c.y, 2, 4);
    s.FillAreaWithPattern(c.x, c.y, "\xff\xff\xff\xff", 4);
    EXPECT_EQ(s.pixels(), before) << c.x << "," << c.y;
    EXPECT_EQ(o.pixels, 0u);
    EXPECT_EQ(s.current_point(), (Point{c.x, c.y}));
  }
}

TEST(FillArea, UnenclosedFillCoversTheViewportAndStopsAtItsEdge) {
  Screen s;
  s.FillBox(0, 0, 639, 349, 7);
  s.SetViewport(200, 100, 299, 199);
  s.DrawEllipse(50, 50, 30, 3);  // other colours do not bound the fill
  s.DrawLine(0, 20, 99, 20, 2);  // not even the fill colour itself
  Observed o;
  Observe(s, o);
  s.FillArea(10, 10, 2, 9);
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= 200 && x <= 299 && y >= 100 && y <= 199;
      ASSERT_EQ(s.Pixel(x, y), inside ? 2 : 7) << x << "," << y;
    }
  }
  EXPECT_EQ(o.pixels, 100u * 100u);
}

TEST(FillArea, BorderDefaultsToTheFillColourAndColoursAreReduced) {
  Screen s;
  s.DrawBox(10, 10, 30, 30, 5);
  s.DrawBox(0, 0, 40, 40, 2);
  s.FillArea(20, 20, 21);  // 21 is 5 on profile A: bounded by the inner box
  EXPECT_EQ(s.Pixel(20, 20), 5);
  EXPECT_EQ(s.Pixel(5, 5), 0);

  s.OpenScreen(ProfileId::B);
  s.FillBox(0, 0, 50, 50, 1);
  s.DrawBox(10, 10, 30, 30, 0);
  s.FillArea(20, 20, 18, 16);  // 18 paints dark, bounded by dark (16)
  EXPECT_EQ(s.Pixel(20, 20), 0);
  EXPECT_EQ(s.Pixel(11, 29), 0);
  EXPECT_EQ(s.Pixel(5, 5), 1);

  s.OpenScreen(ProfileId::C);
  s.DrawBox(10, 10, 30, 30, 1);
  s.FillArea(20, 20, 14, 5);  // 14 and 6 mean 2; border 5 means 1
  EXPECT_EQ(s.Pixel(20, 20), 2);
  EXPECT_EQ(s.Pixel(5, 5), 0);
}

// Runs f on a thread with a small stack.
template <typename F>
void OnSmallStack(F f) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t thread;
  auto trampoline = [](void* arg) -> void* {
    (*static_cast<F*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, trampoline, &f), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

TEST(FillArea, MazeOverTheWholeScreenNeedsNoDeepStack) {
  // One corridor, two rows high, winding through the whole screen: a wall on every third
  // row with one gap at alternating ends, and stubs hanging from each wall.
  Screen s;
  for (int y = 2; y < 350; y += 3) {
    const bool gap_right = (y / 3) % 2 == 0;
    s.DrawLine(gap_right ? 0 : 1, y, gap_right ? 638 : 639, y, 15);
    for (int x = 3; x < 637; x += 4) s.PlotPoint(x, y + 1, (x / 4) % 2 ? 15 : 6);
  }
  const std::vector<bool> region = ReferenceRegion(s, 0, 0, 15);
  Observed o;
  Observe(s, o);
  OnSmallStack([&] {
    s.FillArea(0, 0, 4, 15);
    s.FillAreaWithPattern(0, 0, "\x11\x22\x44\x88\xff\x00", 15);
  });
  std::uint64_t count = 0;
  for (std::size_t i = 0; i < region.size(); ++i) count += region[i];
  EXPECT_GT(count, 140000u);
  EXPECT_EQ(o.pixels, 2 * count);
  // Even rows take pattern row 0, whose planes give the colours 8 4 2 1 8 4 2 1; odd rows
  // take row 1, colour 1.
  EXPECT_EQ(s.Pixel(639, 349), 1);  // the far end of the corridor
  EXPECT_EQ(s.Pixel(632, 348), 8);
  EXPECT_EQ(s.Pixel(633, 0), 4);
  EXPECT_EQ(s.Pixel(639, 2), 1);   // a gap
  EXPECT_EQ(s.Pixel(638, 2), 15);  // its wall
  EXPECT_EQ(s.Pixel(3, 3), 1);     // a stub of colour 6, painted over
  EXPECT_EQ(s.Pixel(7, 3), 15);    // a stub of the border colour
}

// --- patterns ----------------------------------------------------------------------------

// Fills viewport (3,5)-(42,30) of a fresh screen, filled with colour `ground`, from its
// corner with the pattern and returns the screen.
Screen PatternFilled(ProfileId id, std::string_view pattern, int ground,
                     std::optional<int> border = {}) {
  Screen s;
  s.OpenScreen(id);
  s.SetViewport(3, 5, 42, 30, ground);
  s.FillAreaWithPattern(0, 0, pattern, border);
  return s;
}

TEST(FillAreaWithPattern, FourPlaneRowsOnProfileA) {
  // Row 0: plane bytes 0x80 0x40 0x00 0x01; row 1: 0xFF and three completed zero bytes.
  const Screen s = PatternFilled(ProfileId::A, std::string("\x80\x40\x00\x01\xff", 5), 1);
  const int row0[8] = {1, 2, 0, 0, 0, 0, 0, 8};
  for (int y = 5; y <= 30; ++y) {
    for (int x = 3; x <= 42; ++x) {
      const int expected = y % 2 == 0 ? row0[x % 8] : 1;
      ASSERT_EQ(s.Pixel(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(s.Pixel(2, 5), 0);
  EXPECT_EQ(s.Pixel(43, 5), 0);
}

TEST(FillAreaWithPattern, PlanesMakeEveryColourOnProfileA) {
  // Two rows whose planes spell the colours 0..7 and 8..15 in their 8 pixels: bit i of
  // the colour of pixel k is bit 7-k of the row's byte i.
  std::string pattern(8, '\0');
  for (int row = 0; row < 2; ++row) {
    for (int k = 0; k < 8; ++k) {
      const int colour = row * 8 + k;
      for (int plane = 0; plane < 4; ++plane) {
        if (colour & (1 << plane)) pattern[row * 4 + plane] |= static_cast<char>(0x80 >> k);
      }
    }
  }
  Screen s;
  s.FillAreaWithPattern(100, 100, pattern, 3);  // border 3: nothing on the blank screen
  for (const int y : {0, 1, 200, 349}) {
    for (const int x : {0, 5, 7, 8, 333, 639}) {
      EXPECT_EQ(s.Pixel(x, y), (y % 2) * 8 + x % 8) << x << "," << y;
    }
  }
}

TEST(FillAreaWithPattern, ByteRowsOnProfilesBAndC) {
  const Screen b = PatternFilled(ProfileId::B, "\xa0\x0f\x81", 0);
  const Screen c = PatternFilled(ProfileId::C, "\x1b\xe4", 2);
  const int b_rows[3][8] = {
      {1, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0, 0, 1}};
  const int c_rows[2][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}};
  for (int y = 5; y <= 30; ++y) {
    for (int x = 3; x <= 42; ++x) {
      ASSERT_EQ(b.Pixel(x, y), b_rows[y % 3][x % 8]) << "B " << x << "," << y;
      ASSERT_EQ(c.Pixel(x, y), c_rows[y % 2][x % 4]) << "C " << x << "," << y;
    }
  }
}

TEST(FillAreaWithPattern, IsAnchoredToTheScreenNotTheSeed) {
  for (const ProfileId id : kProfiles) {
    const std::string pattern = "\x3c\x5a\xa5\xc3\x99\x66\x0f";
    Screen one;
    one.OpenScreen(id);
    one.FillAreaWithPattern(0, 0, pattern);
    Screen other;
    other.OpenScreen(id);
    other.SetViewport(13, 27, 120, 99);
    other.FillAreaWithPattern(50, 9, pattern);
    for (int y = 27; y <= 99; ++y) {
      for (int x = 13; x <= 120; ++x) {
        ASSERT_EQ(other.Pixel(x, y), one.Pixel(x, y)) << Name(id) << " " << x << "," << y;
      }
    }
  }
}

TEST(FillAreaWithPattern, DefaultBorderIsTheHighestColour) {
  struct Case {
    ProfileId id;
    int highest;
    const char* ones;  // a pattern of colour 1 everywhere
  };
  const Case cases[] = {
      {ProfileId::A, 15, "\xff\x00\x00\x00"}, {ProfileId::B, 1, "\xff"}, {ProfileId::C, 3, "\x55"}};
  for (const Case& c : cases) {
    Screen s;
    s.OpenScreen(c.id);
    s.DrawBox(10, 10, 40, 30, c.highest);
    s.FillAreaWithPattern(20, 20, std::string(c.ones, c.id == ProfileId::A ? 4 : 1));
    EXPECT_EQ(s.Pixel(20, 20), 1) << Name(c.id);
    EXPECT_EQ(s.Pixel(10, 10), c.highest) << Name(c.id);
    EXPECT_EQ(s.Pixel(5, 5), 0) << Name(c.id);
  }
  // A border colour that is named replaces the default.
  Screen a;
  a.DrawBox(10, 10, 40, 30, 15);
  a.FillAreaWithPattern(20, 20, std::string("\xff\x00\x00\x00", 4), 2);
  EXPECT_EQ(a.Pixel(10, 10), 1);
  EXPECT_EQ(a.Pixel(5, 5), 1);
  Screen b;
  b.OpenScreen(ProfileId::B);
  b.DrawBox(10, 10, 40, 30, 1);
  b.FillAreaWithPattern(10, 10, std::string(1, '\0'), 0);  // the region is the lit box
  EXPECT_EQ(b.Pixel(40, 30), 0);
}

TEST(FillAreaWithPattern, PaintedBorderColourDoesNotCutTheRegion) {
  // A wall of colour 15 with a one-pixel gap at X = 64; the pattern paints colour 15 at
  // every X multiple of 8, so the gap itself takes the border colour during the fill. The
  // room beyond the gap still belongs to the region and must be painted.
  Screen s;
  s.FillBox(0, 0, 127, 40, 9);
  s.DrawLine(0, 20, 127, 20, 15);
  s.PlotPoint(64, 20, 9);
  s.SetViewport(0, 0, 127, 40);
  Observed o;
  Observe(s, o);
  s.FillAreaWithPattern(5, 5, "\x80\x80\x80\x80");
  EXPECT_EQ(s.Pixel(64, 20), 15);
  EXPECT_EQ(o.pixels, 128u * 40u + 1u);
  for (int y = 21; y <= 40; ++y) {
    for (int x = 0; x < 128; ++x) ASSERT_EQ(s.Pixel(x, y), x % 8 == 0 ? 15 : 0) << x << "," << y;
  }
  EXPECT_EQ(o.kind, Screen::PaintKind::Pattern);
}

TEST(FillAreaWithPattern, ZeroOrEmptyPatternFillsWithColourZero) {
  for (const ProfileId id : kProfiles) {
    for (const std::string& pattern : {std::string(), std::string(4, '\0'), std::string(1, '\0')}) {
      Screen s = PatternFilled(id, pattern, 1, 0);
      for (int y = 5; y <= 30; ++y) {
        for (int x = 3; x <= 42; ++x) ASSERT_EQ(s.Pixel(x, y), 0) << Name(id) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace slots
