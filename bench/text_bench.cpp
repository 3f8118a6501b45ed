// Text printing speed: a full 80 x 25 screen of text on the colour screen.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "platform/screen.h"
#include "platform/words.h"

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

// The words' look at a screen full of text, as at every wait for a key: every printed
// cell checked pixel for pixel, the lines and blocks made and compared with those read.
// Every other row of the full screen changes, so that half of it is read each time.
void BM_WordsComposeFullScreenA(benchmark::State& state) {
  slots::Screen screen;
  screen.OpenScreen(slots::ProfileId::A);
  slots::Words words(screen);
  const int cols = screen.profile().text_cols;
  const int rows = screen.profile().text_rows;
  std::array<std::string, 25> lines;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c)
      lines[r] += static_cast<char>(c % 6 == 5 ? ' ' : 'A' + (r + c) % 26);
  }
  for (int r = 0; r < rows; ++r) {
    screen.MoveCursor(r + 1, 1);
    screen.PrintText(lines[r]);
  }
  int pass = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++pass;
    for (int r = 0; r < rows; r += 2) {
      screen.MoveCursor(r + 1, 1);
      screen.PrintText(pass % 2 == 0 ? lines[r] : lines[(r + 1) % rows]);
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(words.Compose());
  }
}
BENCHMARK(BM_WordsComposeFullScreenA);

}  // namespace
