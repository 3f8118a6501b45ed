#include "platform/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/machine.h"

namespace slots {
namespace {

// The band-limited step, which is also the speaker's response to one edge of the wave: the
// running integral of a windowed sinc, a steep low-pass standing for the small speaker that
// did not reproduce the highest tones.
//   cut-off 14 kHz (half amplitude there), Kaiser window (beta 10) over kStepTaps - 2
//   samples. The response is flat within 0.02 dB up to 12 kHz, so every tone of the game
//   (10,890 Hz at most) keeps its level, and at least 100 dB down from 17 kHz on: the
//   18000 Hz rests of the big winners' melody are silent, and with everything above the
//   Nyquist frequency as far down, nothing of the harmonics folds back below it either.
//   The figures hold at 48 kHz; the kernel is laid out in samples, so at another rate
//   they scale with it.
// The table holds the step for kPhases + 1 fractional positions of the edge between two
// samples (linear interpolation in between), as sample-to-sample differences: row p,
// entry k is what the step adds to output sample (edge sample + 1 + k) when the edge
// lies p / kPhases of a sample after the edge sample.
constexpr int kPhases = 128;
constexpr double kCutoff = 14000.0 / 48000;  // of the sample rate
constexpr double kKaiserBeta = 10;

// Modified Bessel function of the first kind, order 0 (for the Kaiser window).
double BesselI0(double x) {
  const double half = x / 2;
  double sum = 1, term = 1;
  for (int k = 1; term > 1e-17 * sum; ++k) {
    term *= (half / k) * (half / k);
    sum += term;
  }
  return sum;
}

struct StepTable {
  std::array<std::array<float, SquareSynth::kStepTaps>, kPhases + 1> rows;
};

const StepTable& Table() {
  static const StepTable table = [] {
    constexpr int kTaps = SquareSynth::kStepTaps;
    constexpr int kHalfWidth = kTaps / 2 - 1;  // the kernel lives on [-31, 31]
    constexpr int kGrid = 2 * kHalfWidth * kPhases;
    constexpr int kSub = 4;  // Simpson intervals per table grid step
    const double pi = std::numbers::pi;
    const double window_norm = BesselI0(kKaiserBeta);
    auto kernel = [&](double x) {
      const double sinc = x == 0 ? 2 * kCutoff : std::sin(2 * pi * kCutoff * x) / (pi * x);
      const double r = x / kHalfWidth;
      const double window =
          BesselI0(kKaiserBeta * std::sqrt(std::max(0.0, 1 - r * r))) / window_norm;
      return sinc * window;
    };
    // step[m] = integral of the kernel from -kHalfWidth to -kHalfWidth + m / kPhases.
    std::vector<double> step(kGrid + 1, 0.0);
    const double h = 1.0 / (kPhases * kSub);
    for (int m = 1; m <= kGrid; ++m) {
      const double x0 = -kHalfWidth + static_cast<double>(m - 1) / kPhases;
      double sum = kernel(x0) + kernel(x0 + kSub * h);
      for (int j = 1; j < kSub; ++j) sum += (j % 2 ? 4 : 2) * kernel(x0 + j * h);
      step[m] = step[m - 1] + sum * h / 3;
    }
    const double total = step[kGrid];
    auto at = [&](int m) { return m <= 0 ? 0.0 : m >= kGrid ? 1.0 : step[m] / total; };
    StepTable t;
    for (int p = 0; p <= kPhases; ++p) {
      // Output sample (edge sample + 1 + k) lies k + 1 - p / kPhases - kTaps / 2 samples
      // from the step's centre: grid index k * kPhases - p.
      for (int k = 0; k < kTaps; ++k) {
        const int m = k * kPhases - p;
        t.rows[p][k] = static_cast<float>(at(m) - at(m - kPhases));
      }
    }
    return t;
  }();
  return table;
}

// The DC blocker's corner: low enough that a 37 Hz tone keeps its shape.
constexpr double kDcCornerHz = 5.0;

}  // namespace

SquareSynth::SquareSynth(int sample_rate, float amplitude)
    : sample_rate_(sample_rate), amplitude_(amplitude) {
  Table();  // build it now, not on the audio thread
  dc_coefficient_ = 1.0 - 2 * std::numbers::pi * kDcCornerHz / sample_rate_;
  dc_gain_ = (1.0 + dc_coefficient_) / 2;  // unity gain at high frequencies
}

void SquareSynth::Silence() { silence_requested_.store(true, std::memory_order_release); }

void SquareSynth::AddStep(std::int64_t base, double offset, double height) {
  const double whole = std::floor(offset);
  const std::int64_t sample = base + static_cast<std::int64_t>(whole);
  const double position = (offset - whole) * kPhases;
  const int p = std::min(static_cast<int>(position), kPhases - 1);
  const float a = static_cast<float>(position - p);
  const StepTable& table = Table();
  const float* row0 = table.rows[p].data();
  const float* row1 = table.rows[p + 1].data();
  // Two straight runs over the ring (before and after it wraps), so that they vectorise.
  const int start = static_cast<int>((sample + 1) & (kRingSize - 1));
  const int first = std::min(kStepTaps, kRingSize - start);
  double* to = ring_.data() + start;
  for (int k = 0; k < first; ++k) to[k] += height * (row0[k] + a * (row1[k] - row0[k]));
  for (int k = first; k < kStepTaps; ++k) {
    ring_[static_cast<std::size_t>(k - first)] += height * (row0[k] + a * (row1[k] - row0[k]));
  }
  last_step_sample_ = std::max(last_step_sample_, sample + kStepTaps);
}

void SquareSynth::MakeEdges(std::int64_t from, std::int64_t to) {
  const double length = static_cast<double>(to - from);
  const double half_period = 0.5 / increment_;
  double t = ((half_ == 0 ? 0.5 : 1.0) - phase_) / increment_;
  if (t < 0) t = 0;
  double phase_at = phase_;  // phase at time t_at
  double t_at = 0;
  while (t < length) {
    AddStep(from, t, -2 * level_);
    level_ = -level_;
    half_ ^= 1;
    phase_at = half_ == 1 ? 0.5 : 0.0;
    t_at = t;
    t += half_period;
  }
  phase_ = phase_at + (length - t_at) * increment_;
}

void SquareSynth::EndRun(std::int64_t at) {
  if (increment_ > 0) AddStep(at, 0, -level_);
  level_ = 0;
  increment_ = 0;
  in_run_ = false;
}

void SquareSynth::NextTone(ToneQueue& queue, std::int64_t at) {
  if (!in_run_) {
    run_start_ = at;
    run_ticks_ = 0;
  }
  Tone tone;
  for (;;) {
    if (!queue.Pop(tone)) {
      EndRun(at);
      return;
    }
    if (!(tone.ticks > 0)) continue;  // lasts no sample
    run_ticks_ += tone.ticks;
    const std::int64_t end = run_start_ + std::llround(run_ticks_ * sample_rate_ / kTicksPerSecond);
    if (end > at) {
      tone_end_ = end;
      break;
    }
  }
  in_run_ = true;
  const bool audible =
      tone.frequency > 0 && 2 * static_cast<std::int64_t>(tone.frequency) < sample_rate_;
  if (!audible) {
    if (increment_ > 0) AddStep(at, 0, -level_);  // back to zero for the silent tone
    level_ = 0;
    increment_ = 0;
    return;
  }
  if (increment_ == 0) {  // the wave starts: up by half a step
    phase_ = 0;
    half_ = 0;
    level_ = amplitude_;
    AddStep(at, 0, level_);
  }
  // Otherwise the wave goes on at its phase and only changes speed.
  increment_ = static_cast<double>(tone.frequency) / sample_rate_;
}

void SquareSynth::Render(ToneQueue& queue, std::span<float> out) {
  if (silence_requested_.exchange(false, std::memory_order_acq_rel) && in_run_) {
    EndRun(position_);
  }
  std::size_t done = 0;
  while (done < out.size()) {
    const std::int64_t count =
        static_cast<std::int64_t>(std::min<std::size_t>(kBlock, out.size() - done));
    const std::int64_t block_end = position_ + count;
    // The time line of this block: every edge before block_end is placed before the
    // block's samples are read, and touches only samples after its own.
    std::int64_t t = position_;
    if (!in_run_) NextTone(queue, t);
    while (in_run_ && t < block_end) {
      const std::int64_t segment_end = std::min(tone_end_, block_end);
      if (increment_ > 0) MakeEdges(t, segment_end);
      t = segment_end;
      if (t == tone_end_) NextTone(queue, t);
    }
    for (std::int64_t k = 0; k < count; ++k) {
      const std::int64_t sample = position_ + k;
      double& slot = ring_[sample & (kRingSize - 1)];
      integral_ += slot;
      slot = 0;
      if (!in_run_ && sample > last_step_sample_) integral_ = 0;  // exactly silent
      dc_out_ = dc_gain_ * (integral_ - dc_last_in_) + dc_coefficient_ * dc_out_;
      dc_last_in_ = integral_;
      if (std::abs(dc_out_) < 1e-30) dc_out_ = 0;  // no denormals while silent
      out[done + static_cast<std::size_t>(k)] = static_cast<float>(dc_out_);
    }
    position_ = block_end;
    done += static_cast<std::size_t>(count);
  }
}

}  // namespace slots
