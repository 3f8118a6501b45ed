// Speed of the speaker's synthesiser: seconds of audio rendered per second of CPU, in
// buffers of 10 ms at 48 kHz as the audio callback asks for them.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/synth.h"
#include "platform/tone_queue.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 480;

// A tone of `hz` that lasts longer than any run (0 Hz: an empty queue, silence).
void BM_Render(benchmark::State& state) {
  const int hz = static_cast<int>(state.range(0));
  slots::ToneQueue queue;
  slots::SquareSynth synth(kRate);
  if (hz > 0) queue.Push({hz, 65535});
  std::vector<float> buffer(kBuffer);
  for (auto _ : state) {
    synth.Render(queue, buffer);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.counters["audio_s_per_cpu_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kBuffer / kRate, benchmark::Counter::kIsRate);
}
// 800 Hz: the count-up tone; 18000 Hz: the melody's rest (an edge every 1.3 samples);
// 37 Hz: the lowest tone; 0: silence.
BENCHMARK(BM_Render)->Arg(800)->Arg(18000)->Arg(37)->Arg(0);

// The blur clicks of a spin: 0.25-tick tones one after another.
void BM_RenderClicks(benchmark::State& state) {
  slots::ToneQueue queue;
  slots::SquareSynth synth(kRate);
  std::vector<float> buffer(kBuffer);
  int hz = 200;
  for (auto _ : state) {
    while (queue.size() < 4) {
      queue.Push({hz, 0.25});
      hz = hz >= 2000 ? 200 : hz + 37;
    }
    synth.Render(queue, buffer);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.counters["audio_s_per_cpu_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kBuffer / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderClicks);

}  // namespace
