// The page's speaker: the tone queue and the band-limited synthesiser on their own, built
// as a small WebAssembly module without any JavaScript of its own (speaker.wasm). The
// page's audio worklet (shell/speaker.js) runs it on the audio thread, so that a tone the
// game plays begins within the next render quantum; the game's module only sends it tones.
// Pages without audio worklets run the same module in a script processor.

#include <emscripten.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "platform/synth.h"
#include "platform/tone_queue.h"

namespace {

// The most samples one call renders.
constexpr int kMostSamples = 4096;

std::optional<slots::SquareSynth> synth;
slots::ToneQueue queue;
// Tones beyond the queue's room wait here: the audio thread never waits for the queue.
std::deque<slots::Tone> backlog;
float samples[kMostSamples];
std::vector<slots::Tone> started;

void FillQueue() {
  while (!backlog.empty() && queue.size() < slots::ToneQueue::kCapacity) {
    queue.Push(backlog.front());
    backlog.pop_front();
  }
}

}  // namespace

extern "C" {

// Starts the speaker at `sample_rate`; gives the largest number of samples one render takes.
EMSCRIPTEN_KEEPALIVE int slots_speaker_open(int sample_rate) {
  synth.emplace(sample_rate);
  queue.Clear();
  backlog.clear();
  started.reserve(slots::ToneQueue::kCapacity + 1);
  return kMostSamples;
}

// Queues a tone of `frequency` Hz for `ticks` clock ticks.
EMSCRIPTEN_KEEPALIVE void slots_speaker_tone(int frequency, double ticks) {
  backlog.push_back({frequency, ticks});
  FillQueue();
}

// Drops the tone sounding and every tone waiting.
EMSCRIPTEN_KEEPALIVE void slots_speaker_silence() {
  backlog.clear();
  queue.Clear();
  if (synth) synth->Silence();
}

// Renders the next `count` samples (at most the number slots_speaker_open gave) into the
// buffer slots_speaker_samples points at; gives the number of tones that began in them.
EMSCRIPTEN_KEEPALIVE int slots_speaker_render(int count) {
  started.clear();
  if (!synth || count <= 0 || count > kMostSamples) return 0;
  FillQueue();
  const std::deque<slots::Tone> waiting = queue.Peek();
  synth->Render(queue, std::span<float>(samples, static_cast<std::size_t>(count)));
  started.assign(waiting.begin(),
                 waiting.begin() + static_cast<std::ptrdiff_t>(waiting.size() - queue.size()));
  FillQueue();
  return static_cast<int>(started.size());
}

EMSCRIPTEN_KEEPALIVE float* slots_speaker_samples() { return samples; }

// The `i`th tone that began in the last render, oldest first.
EMSCRIPTEN_KEEPALIVE int slots_speaker_started_frequency(int i) {
  return i >= 0 && static_cast<std::size_t>(i) < started.size() ? started[i].frequency : 0;
}
EMSCRIPTEN_KEEPALIVE double slots_speaker_started_ticks(int i) {
  return i >= 0 && static_cast<std::size_t>(i) < started.size() ? started[i].ticks : 0;
}

// Nothing sounds, nothing waits, and every step has reached the output.
EMSCRIPTEN_KEEPALIVE int slots_speaker_idle() {
  return synth && synth->idle() && queue.size() == 0 && backlog.empty() ? 1 : 0;
}

}  // extern "C"
