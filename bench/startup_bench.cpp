// A whole start-up, up to the first coin entry, on the scripted machine: the screen, the
// tables, the cabinet and the chart (edition C: its picture loaded), the opening. Its virtual
// pauses cost no real time.

#include <benchmark/benchmark.h>

#include "casino/editions.h"
#include "edition_c/edition.h"
#include "platform/scripted/scripted_machine.h"

namespace slots {
namespace {

void BM_StartUpToCoinEntry(benchmark::State& state) {
  const Edition* const editions[] = {&EditionA(), &EditionB(), &EditionC()};
  const Edition& edition = *editions[state.range(0)];
  for (auto _ : state) {
    ScriptedMachine machine;
    Game game(machine, edition);
    try {
      if (edition.use_picture) edition.use_picture(game, SLOTS_CABINET_PICTURE);
      edition.start(game);
    } catch (const ScriptExhausted&) {
    }
    benchmark::DoNotOptimize(machine.screen().pixels().data());
  }
}
BENCHMARK(BM_StartUpToCoinEntry)
    ->DenseRange(0, 2)  // editions A, B and C
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace slots
