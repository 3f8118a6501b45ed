// The real machine's pauses on the real clock, headless (offscreen video, the dummy audio
// driver). Pauses of 4 ticks (0.2 s) back to back: each starts just after the tick counter
// changed, so each lasts about 4 ticks; "ticks" is the mean length in ticks, which grows by
// how late the machine wakes (a pause waiting a tick too many shows as 5). Pause(0) takes
// the events and shows what is due, and should cost microseconds.

#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/sdl/sdl_machine.h"
#include "tests/sdl/headless.h"

namespace slots {
namespace {

void BM_PauseFourTicks(benchmark::State& state) {
  UseHeadlessSdl();
  SdlMachine machine("Slots bench");
  machine.OpenScreen(ProfileId::A);
  machine.Pause(0.06);  // starts on a tick
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    machine.Pause(0.2);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["ticks"] =
      benchmark::Counter(seconds * kTicksPerSecond, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PauseFourTicks)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PauseZero(benchmark::State& state) {
  UseHeadlessSdl();
  SdlMachine machine("Slots bench");
  machine.OpenScreen(ProfileId::A);
  for (auto _ : state) machine.Pause(0);
}
BENCHMARK(BM_PauseZero)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace slots
