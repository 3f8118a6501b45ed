// A long run of automatic play on the scripted machine: the ledger stays consistent at
// every loop top, the payout stays within what the strips predict, and neither memory nor
// the call stack grows. Too slow for every test run: run it with
//   build/tests/casino_tests --gtest_filter='Soak.*' --gtest_also_run_disabled_tests
// (SLOTS_SOAK_SPINS sets the number of spins, 100000 by default).

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "play/rules.h"
#include "tests/scenario.h"

namespace slots {
namespace {

using scenario::kEnter;
using scenario::Scenario;

bool Whole(float x) { return std::floor(x) == x; }

#if defined(_WIN32)
// The bytes of the C runtime's heap in use, block by block.
std::size_t HeapInUse() {
  std::size_t used = 0;
  _HEAPINFO entry{};
  while (_heapwalk(&entry) == _HEAPOK) {
    if (entry._useflag == _USEDENTRY) used += entry._size;
  }
  return used;
}
#else
std::size_t HeapInUse() { return mallinfo2().uordblks; }
#endif

// Mean and variance of the win of one three-coin spin over all stop combinations.
void SpinWinMoments(const Tables& t, double& mean, double& variance) {
  double sum = 0;
  double squares = 0;
  for (int a = 1; a <= kStripLength; ++a) {
    for (int b = 1; b <= kStripLength; ++b) {
      for (int c = 1; c <= kStripLength; ++c) {
        const double win =
            EvaluateWindow(WindowFromStops(t.reel_strips, {a, b, c}), 3, t.payoff_table);
        sum += win;
        squares += win * win;
      }
    }
  }
  const double n = std::pow(kStripLength, 3);
  mean = sum / n;
  variance = squares / n - mean * mean;
}

TEST(Soak, DISABLED_AutomaticPlayWithThreeCoins) {
  const char* env = std::getenv("SLOTS_SOAK_SPINS");
  const long spins = env ? std::atol(env) : 100000;
  Scenario run(EditionId::A);
  GameState& s = run.game.state;
  // Hours of automatic play without a key are the point here.
  run.machine.set_stall_limit(std::numeric_limits<double>::infinity(),
                              std::numeric_limits<std::int64_t>::max());
  run.machine.keep_pauses = false;  // hours of pauses

  long loop_tops = 0;
  long inconsistent = 0;
  std::uintptr_t stack_low = UINTPTR_MAX;
  std::uintptr_t stack_high = 0;
  std::size_t heap_early = 0;
  run.machine.on_poll = [&] {
    // Every loop top after the first follows one spin.
    if (s.slot_credits - s.marker != s.payoffs - s.plays || !Whole(s.slot_credits) ||
        !Whole(s.marker) || !Whole(s.plays) || !Whole(s.payoffs) || s.win_coins != 0) {
      ++inconsistent;
    }
    const int here = 0;
    const auto depth = reinterpret_cast<std::uintptr_t>(&here);
    stack_low = std::min(stack_low, depth);
    stack_high = std::max(stack_high, depth);
    run.machine.ClearToneLog();  // the log is the test's own record; keep it short
    if (++loop_tops == 1000) heap_early = HeapInUse();
    if (loop_tops == spins + 1) run.machine.TypeAt(0, "S");
  };

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(run.Run({"A", kEnter, kEnter, kEnter}));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  EXPECT_EQ(loop_tops, spins + 1);
  EXPECT_EQ(inconsistent, 0);
  EXPECT_EQ(s.plays, 3.0f * spins);
  EXPECT_EQ(stack_low, stack_high);  // every loop top at the same depth
  const std::size_t heap_late = HeapInUse();
  EXPECT_LE(heap_late, heap_early + 16 * 1024);

  double mean = 0;
  double variance = 0;
  SpinWinMoments(run.game.tables, mean, variance);
  const double expected = mean * spins;
  const double sigma = std::sqrt(variance * spins);
  EXPECT_NEAR(s.payoffs, expected, 5 * sigma);

  std::printf(
      "%ld spins in %.1f s (%.0f us a spin); %.0f virtual hours\n"
      "payoffs %.0f for %.0f coins played (%.2f%%), expected %.0f +- %.0f (5 sigma)\n"
      "credits %.0f, marker %.0f; heap %zu -> %zu bytes; loop top stack depth constant: %s\n",
      spins, seconds, 1e6 * seconds / static_cast<double>(spins), run.machine.now() / 3600,
      s.payoffs, s.plays, 100.0 * s.payoffs / s.plays, expected, 5 * sigma, s.slot_credits,
      s.marker, heap_early, heap_late, stack_low == stack_high ? "yes" : "no");
}

}  // namespace
}  // namespace slots
