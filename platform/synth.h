#pragma once
// Band-limited square-wave synthesiser for the speaker: plays the tones of a ToneQueue
// one after another, each for exactly its number of samples, with every edge of the
// square wave placed at its exact fractional time as a band-limited step, then a DC
// blocker. Called from the audio thread.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/tone_queue.h"

namespace slots {

class SquareSynth {
 public:
  explicit SquareSynth(int sample_rate = 48000, float amplitude = 0.25f);

  // Fills `out` (mono float samples) from the queue; silence when it runs dry.
  void Render(ToneQueue& queue, std::span<float> out);
  // Drops the tone sounding now (the queue is cleared by its owner).
  void Silence();
  int sample_rate() const { return sample_rate_; }
  // Tone lengths are exact to the sample and free of drift: while tones follow each
  // other without a gap, each tone's end is rounded from the running sum of durations,
  // not from each duration alone.

 private:
  int sample_rate_;
  float amplitude_;
  // ... implementation state: current tone, phase, pending step residuals, DC blocker.
};

}  // namespace slots
