#pragma once
// Band-limited square-wave synthesiser for the speaker: plays the tones of a ToneQueue
// one after another, each for exactly its number of samples, with every edge of the
// square wave placed at its exact fractional time as a band-limited step, then a DC
// blocker. The step is the small speaker's response to an edge, a steep low-pass (flat
// to 12 kHz, half amplitude at 14 kHz, 100 dB down from 17 kHz on at 48 kHz): tones above
// the speaker's band, such as the 18000 Hz rests of the big winners' melody, come out
// silent in effect. Called from the audio thread.

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

#include "platform/tone_queue.h"

namespace slots {

class SquareSynth {
 public:
  // Length of one band-limited step in samples.
  static constexpr int kStepTaps = 64;
  // The output runs this many samples behind the tones' time line: a step at time t is
  // centred on output sample t + kLatency (half its height is reached there).
  static constexpr int kLatency = kStepTaps / 2;

  explicit SquareSynth(int sample_rate = 48000, float amplitude = 0.25f);

  // Fills `out` (mono float samples) from the queue; silence when it runs dry. While
  // nothing sounds, the queue is looked at every 256 samples (and at the start of each
  // call), so a tone queued then starts within 256 samples.
  void Render(ToneQueue& queue, std::span<float> out);
  // Drops the tone sounding now (the queue is cleared by its owner, before this call).
  // Safe from any thread; takes effect at the start of the next Render.
  void Silence();
  int sample_rate() const { return sample_rate_; }
  // Nothing sounds and every step has reached the output: the samples rendered from here
  // on stay silent until a tone is queued. Read on the thread that renders.
  bool idle() const { return !in_run_ && position_ > last_step_sample_; }
  // Tone lengths are exact to the sample and free of drift: while tones follow each
  // other without a gap, each tone's end is rounded from the running sum of durations,
  // not from each duration alone.
  //
  // The wave swings between +amplitude and -amplitude around zero. A tone that starts
  // from silence rises to +amplitude by a band-limited half step; consecutive tones keep
  // the phase of the wave and change only its speed; when the queue runs dry (or a tone
  // at or above the Nyquist frequency comes, which is silent for its whole duration) the
  // wave returns to zero by a band-limited half step. Nothing is left to pop.

 private:
  // Samples of the time line handled at once; steps of a block reach at most
  // kStepTaps samples past its end.
  static constexpr int kBlock = 256;
  static constexpr int kRingSize = 1024;
  static_assert(kRingSize >= kBlock + kStepTaps + 1);

  // Places the edges of the sounding tone in [from, to) of the time line.
  void MakeEdges(std::int64_t from, std::int64_t to);
  // Adds a band-limited step of `height` at time line position base + offset.
  void AddStep(std::int64_t base, double offset, double height);
  // At time line position `at`, the tone before has ended (or nothing was sounding):
  // takes the next tone from the queue, or ends the run of tones.
  void NextTone(ToneQueue& queue, std::int64_t at);
  void EndRun(std::int64_t at);

  int sample_rate_;
  float amplitude_;
  std::atomic<bool> silence_requested_{false};

  // Time line, in samples; output sample n shows time line position n - kLatency.
  std::int64_t position_ = 0;   // next sample to render
  bool in_run_ = false;         // a tone is current (sounding or silent)
  std::int64_t run_start_ = 0;  // where the current run of gapless tones began
  double run_ticks_ = 0;        // ticks of that run up to the end of the current tone
  std::int64_t tone_end_ = 0;   // time line position where the current tone ends
  double increment_ = 0;        // cycles per sample of the sounding tone; 0 when silent
  double phase_ = 0;            // cycles into the wave at the start of the next block
  int half_ = 0;                // 0: high half (falls at phase 0.5), 1: low half
  double level_ = 0;            // the ideal wave's level now: 0, +amplitude or -amplitude

  // Pending step shapes, as sample-to-sample differences, summed up by integral_.
  std::array<double, kRingSize> ring_{};
  double integral_ = 0;
  std::int64_t last_step_sample_ = -1;  // last output sample a placed step still changes
  // DC blocker (one-pole high-pass).
  double dc_coefficient_ = 0;
  double dc_gain_ = 1;
  double dc_last_in_ = 0;
  double dc_out_ = 0;
};

}  // namespace slots
