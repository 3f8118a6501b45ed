// A whole start-up, up to the first coin entry, on the scripted machine: the screen, the
// tables, the cabinet and the chart (edition C: its picture loaded), the opening. Its virtual
// pauses cost no real time.

#include <benchmark/benchmark.h>

#include "casino/play_loop.h"
#include "edition_c/play_loop.h"
#include "edition_c/state.h"
#include "platform/scripted/scripted_machine.h"

namespace slots {
namespace {

void BM_StartUpToCoinEntry(benchmark::State& state) {
  const auto edition = static_cast<EditionId>(state.range(0));
  for (auto _ : state) {
    ScriptedMachine machine;
    Game game(machine, Edition(edition));
    try {
      if (edition == EditionId::C) {
        edition_c::StateOf(game).cabinet_picture = SLOTS_CABINET_PICTURE;
        edition_c::StartProgram(game);
      } else {
        StartProgram(game);
      }
    } catch (const ScriptExhausted&) {
    }
    benchmark::DoNotOptimize(machine.screen().pixels().data());
  }
}
BENCHMARK(BM_StartUpToCoinEntry)
    ->Arg(static_cast<int>(EditionId::A))
    ->Arg(static_cast<int>(EditionId::B))
    ->Arg(static_cast<int>(EditionId::C))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace slots
