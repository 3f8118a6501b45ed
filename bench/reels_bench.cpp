// The reels' speed: the evaluation of every stop combination, and one whole spin (blur,
// reveal, evaluation and win presentation) on the scripted machine.

#include <benchmark/benchmark.h>

#include <string>

#include "casino/reels.h"
#include "edition_c/reels.h"
#include "game/game.h"
#include "platform/scripted/scripted_machine.h"
#include "play/rules.h"

namespace slots {
namespace {

void BM_EvaluateAllStopCombinations(benchmark::State& state) {
  ScriptedMachine machine;
  Game game(machine, Edition(EditionId::A));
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
  const auto edition = static_cast<EditionId>(state.range(0));
  ScriptedMachine machine;
  Game game(machine, Edition(edition));
  machine.OpenScreen(game.edition.profile);
  if (edition == EditionId::C) {
    edition_c::LoadTables(game);
  } else {
    LoadMenuTexts(game);
    LoadTables(game);
  }
  game.state.coins_played = 3;
  for (auto _ : state) {
    if (edition == EditionId::C) {
      edition_c::SpinReels(game);
    } else {
      SpinReels(game);
    }
    machine.ClearToneLog();
  }
  state.SetLabel(std::string("edition ") + "ABC"[static_cast<int>(edition)]);
}
BENCHMARK(BM_SpinOnTheScriptedMachine)
    ->Arg(static_cast<int>(EditionId::A))
    ->Arg(static_cast<int>(EditionId::B))
    ->Arg(static_cast<int>(EditionId::C))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace slots
