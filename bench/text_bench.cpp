// Text printing speed: a full 80 x 25 screen of text on the colour screen.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "platform/screen.h"

namespace {

void BM_PrintFullScreenA(benchmark::State& state) {
  slots::Screen screen;
  screen.OpenScreen(slots::ProfileId::A);
  const int cols = screen.profile().text_cols;
  const int rows = screen.profile().text_rows;
  // Printable characters, a different run on every row.
  std::array<std::string, 25> lines;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) lines[r] += static_cast<char>(32 + (r * 7 + c) % 95);
  }
  for (auto _ : state) {
    for (int r = 0; r < rows; ++r) {
      screen.MoveCursor(r + 1, 1);
      screen.PrintText(lines[r]);
    }
    benchmark::DoNotOptimize(screen.pixels().data());
    benchmark::ClobberMemory();
  }
  state.counters["chars_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * cols * rows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintFullScreenA);

}  // namespace
