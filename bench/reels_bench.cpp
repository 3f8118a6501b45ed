// The reels' speed: the evaluation of every stop combination, and one whole spin (blur,
// reveal, evaluation and win presentation) on the scripted machine.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <string>

#include "casino/editions.h"
#include "edition_c/edition.h"
#include "game/game.h"
#include "platform/scripted/scripted_machine.h"
#include "play/rules.h"
#include "play/spin.h"

namespace slots {
namespace {

void BM_EvaluateAllStopCombinations(benchmark::State& state) {
  ScriptedMachine machine;
  Game game(machine, EditionA());
  LoadTables(game);
  const Tables& t = game.tables;
  for (auto _ : state) {
    long total = 0;
    for (int a = 1; a <= kStripLength; ++a) {
      for (int b = 1; b <= kStripLength; ++b) {
        for (int c = 1; c <= kStripLength; ++c) {
          total += EvaluateWindow(WindowFromStops(t.reel_strips, {a, b, c}), 3, t.payoff_table);
        }
      }
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kStripLength * kStripLength * kStripLength);
}
BENCHMARK(BM_EvaluateAllStopCombinations);

// One three-coin spin with random stops, as automatic play runs it.
void BM_SpinOnTheScriptedMachine(benchmark::State& state) {
  const Edition* const editions[] = {&EditionA(), &EditionB(), &EditionC()};
  const Edition& edition = *editions[state.range(0)];
  ScriptedMachine machine;
  // Spin after spin with no key between: no run of the game, which would stall.
  machine.set_stall_limit(std::numeric_limits<double>::infinity(),
                          std::numeric_limits<std::int64_t>::max());
  Game game(machine, edition);
  edition.sketch(game);
  game.state.coins_played = 3;
  for (auto _ : state) {
    SpinReels(game);
    machine.ClearToneLog();
  }
  state.SetLabel(std::string("edition ") + "ABC"[state.range(0)]);
}
BENCHMARK(BM_SpinOnTheScriptedMachine)
    ->DenseRange(0, 2)  // editions A, B and C
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace slots
