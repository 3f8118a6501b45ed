// Speed of the drawing primitives on the 640x350 screen.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/screen.h"

namespace slots {
namespace {

// Paints the whole screen over and over, in alternating colours, bounded by a colour that
// does not occur.
void BM_FillAreaFullScreen(benchmark::State& state) {
  Screen s;
  int colour = 1;
  for (auto _ : state) {
    s.FillArea(320, 175, colour, 15);
    colour = colour % 14 + 1;
    benchmark::DoNotOptimize(s.pixels().data());
  }
  const double pixels = static_cast<double>(s.width()) * s.height();
  state.counters["pixels"] = benchmark::Counter(pixels * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillAreaFullScreen)->Unit(benchmark::kMicrosecond);

void BM_FillAreaWithPatternFullScreen(benchmark::State& state) {
  Screen s;
  const std::string pattern = "\x11\x22\x44\x88\xaa\x55\x33\x0c\x01\x02\x04\x08";
  for (auto _ : state) {
    s.FillAreaWithPattern(320, 175, pattern);  // border 15: the pattern has no colour 15
    benchmark::DoNotOptimize(s.pixels().data());
  }
  const double pixels = static_cast<double>(s.width()) * s.height();
  state.counters["pixels"] = benchmark::Counter(pixels * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillAreaWithPatternFullScreen)->Unit(benchmark::kMicrosecond);

// A full-screen fill of a maze of one-pixel walls: many short spans.
void BM_FillAreaMaze(benchmark::State& state) {
  Screen s;
  for (int y = 2; y < 350; y += 3) {
    for (int x = (y / 3) % 5; x < 640; x += 7) s.PlotPoint(x, y, 15);
    s.DrawLine(0, y + 1, 600, y + 1, 15);
  }
  std::uint64_t painted = 0;
  s.set_paint_observer([&](Screen::PaintKind, std::uint64_t n) { painted += n; });
  int colour = 1;
  for (auto _ : state) {
    s.FillArea(0, 0, colour, 15);
    colour = colour % 14 + 1;
  }
  state.counters["pixels"] =
      benchmark::Counter(static_cast<double>(painted), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillAreaMaze)->Unit(benchmark::kMicrosecond);

// 1,000 ellipses of radii 1..50 over the screen, half of them arcs.
void BM_ThousandEllipses(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const int x = (i * 37) % 640;
      const int y = (i * 53) % 350;
      const int r = 1 + i % 50;
      if (i % 2 == 0) {
        s.DrawEllipse(x, y, r, i);
      } else {
        s.DrawEllipse(x, y, r, i, 0.1 * (i % 60), 0.07 * (i % 90));
      }
    }
    benchmark::DoNotOptimize(s.pixels().data());
  }
  state.counters["ellipses"] = benchmark::Counter(1000.0 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThousandEllipses)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace slots
