#include "platform/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/machine.h"
#include "platform/tone_queue.h"

namespace slots {
namespace {

constexpr int kRate = 48000;
constexpr double kAmplitude = 0.25;  // the synth's default
constexpr double kSamplesPerTick = kRate / kTicksPerSecond;
constexpr int kLatency = SquareSynth::kLatency;
constexpr int kSilentHz = kRate / 2;  // at the Nyquist frequency: silent

// Renders `tones` (any number: they are fed as the queue makes room) and goes on until
// `samples` samples are out, in buffers of `buffer` samples.
std::vector<float> RenderTones(const std::vector<Tone>& tones, std::size_t samples,
                               std::size_t buffer = 480) {
  ToneQueue queue;
  SquareSynth synth(kRate);
  std::vector<float> out(samples);
  std::size_t next = 0;
  for (std::size_t done = 0; done < samples; done += buffer) {
    while (next < tones.size() && queue.TryPushFor(tones[next], std::chrono::milliseconds(0))) {
      ++next;
    }
    const std::size_t n = std::min(buffer, samples - done);
    synth.Render(queue, std::span<float>(out).subspan(done, n));
  }
  EXPECT_EQ(next, tones.size()) << "not every tone was queued";
  return out;
}

std::int64_t TicksToSamples(double ticks) { return std::llround(ticks * kSamplesPerTick); }

// Frequency from the rising zero crossings in [from, to), interpolated between samples.
double MeasureFrequency(const std::vector<float>& y, std::size_t from, std::size_t to) {
  double first = -1, last = -1;
  int crossings = 0;
  for (std::size_t n = from + 1; n < to; ++n) {
    if (y[n - 1] < 0 && y[n] >= 0) {
      const double t = static_cast<double>(n - 1) + y[n - 1] / (y[n - 1] - y[n]);
      if (crossings == 0) first = t;
      last = t;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) * kRate / (last - first);
}

// Amplitude of the sinusoid at `hz` in y[from, from + n): windowed (Blackman-Harris)
// transform at exactly that frequency, scaled so a sine of amplitude a gives a.
double Amplitude(const std::vector<float>& y, std::size_t from, std::size_t n, double hz) {
  const double pi = std::numbers::pi;
  std::complex<double> sum = 0;
  double weight = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const double u = 2 * pi * static_cast<double>(k) / static_cast<double>(n);
    const double w =
        0.35875 - 0.48829 * std::cos(u) + 0.14128 * std::cos(2 * u) - 0.01168 * std::cos(3 * u);
    weight += w;
    sum += w * y[from + k] * std::polar(1.0, -2 * pi * hz * static_cast<double>(k) / kRate);
  }
  return 2 * std::abs(sum) / weight;
}

// Magnitude spectrum (Blackman-Harris window, radix-2 FFT) of y[from, from + n), n a
// power of two; bin i is i * kRate / n hertz.
std::vector<double> Spectrum(const std::vector<float>& y, std::size_t from, std::size_t n) {
  const double pi = std::numbers::pi;
  std::vector<std::complex<double>> a(n);
  for (std::size_t k = 0; k < n; ++k) {
    const double u = 2 * pi * static_cast<double>(k) / static_cast<double>(n);
    const double w =
        0.35875 - 0.48829 * std::cos(u) + 0.14128 * std::cos(2 * u) - 0.01168 * std::cos(3 * u);
    a[k] = w * y[from + k];
  }
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const auto root = std::polar(1.0, -2 * pi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < len / 2; ++k, w *= root) {
        const auto u = a[i + k];
        const auto v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
  std::vector<double> magnitude(n / 2);
  for (std::size_t i = 0; i < n / 2; ++i) magnitude[i] = std::abs(a[i]);
  return magnitude;
}

// The strongest component below `limit_hz` that is not one of the square wave's own odd
// harmonics, in dB relative to the fundamental.
double SpuriousFloorDb(const std::vector<float>& y, std::size_t from, double hz, double limit_hz) {
  constexpr std::size_t kSize = 16384;
  const std::vector<double> spectrum = Spectrum(y, from, kSize);
  const double bin_hz = static_cast<double>(kRate) / kSize;
  auto peak_near = [&](double f) {
    const auto centre = static_cast<std::ptrdiff_t>(std::lround(f / bin_hz));
    double peak = 0;
    for (std::ptrdiff_t i = centre - 6; i <= centre + 6; ++i) {
      if (i >= 0 && i < static_cast<std::ptrdiff_t>(spectrum.size())) {
        peak = std::max(peak, spectrum[static_cast<std::size_t>(i)]);
      }
    }
    return peak;
  };
  const double fundamental = peak_near(hz);
  double worst = 0;
  for (std::size_t i = 8; i * bin_hz < limit_hz; ++i) {  // from about 23 Hz up
    const double f = static_cast<double>(i) * bin_hz;
    bool harmonic = false;
    for (double h = hz; h < kRate / 2.0; h += 2 * hz) harmonic |= std::abs(f - h) <= 8 * bin_hz;
    if (!harmonic) worst = std::max(worst, spectrum[i]);
  }
  return 20 * std::log10(worst / fundamental);
}

// Where the step centred near `around` sits: the centroid of the squared sample-to-sample
// differences within 24 samples. A band-limited step is symmetric about its centre c, so
// its differences y[n] - y[n-1] centre on c + 1/2. NaN when there is no step of at least
// a third of the amplitude.
double StepCentre(const std::vector<float>& y, std::int64_t around) {
  double sum = 0, moment = 0, largest = 0;
  for (std::int64_t n = std::max<std::int64_t>(1, around - 24); n <= around + 24; ++n) {
    const double d =
        static_cast<double>(y[static_cast<std::size_t>(n)]) - y[static_cast<std::size_t>(n - 1)];
    sum += d * d;
    moment += d * d * static_cast<double>(n);
    largest = std::max(largest, std::abs(d));
  }
  if (largest < kAmplitude / 3) return std::numeric_limits<double>::quiet_NaN();
  return moment / sum - 0.5;
}

double LargestJump(const std::vector<float>& y, std::int64_t from, std::int64_t to) {
  double jump = 0;
  for (std::int64_t n = std::max<std::int64_t>(1, from); n < to; ++n) {
    jump = std::max(jump, std::abs(static_cast<double>(y[static_cast<std::size_t>(n)]) -
                                   y[static_cast<std::size_t>(n - 1)]));
  }
  return jump;
}

double LargestLevel(const std::vector<float>& y, std::int64_t from, std::int64_t to) {
  double level = 0;
  for (std::int64_t n = from; n < to; ++n) {
    level = std::max(level, std::abs(static_cast<double>(y[static_cast<std::size_t>(n)])));
  }
  return level;
}

// Distance from `sample` to the nearest edge of a square wave of `hz` started at 0.
double DistanceToEdge(int hz, std::int64_t sample) {
  const double half_period = kRate / (2.0 * hz);
  const double r = std::fmod(static_cast<double>(sample), half_period);
  return std::min(r, half_period - r);
}

TEST(SquareSynth, PlaysTheRequestedFrequency) {
  for (int hz : {37, 100, 800, 1000, 10890}) {
    SCOPED_TRACE(hz);
    const std::vector<float> y = RenderTones({{hz, 30}}, kRate * 3 / 2);
    const double measured = MeasureFrequency(y, kRate / 4, kRate * 5 / 4);
    EXPECT_NEAR(measured, hz, 0.005 * hz);
  }
}

TEST(SquareSynth, KeepsTheHarmonicsOfASquareWave) {
  // A square wave of amplitude a has odd harmonics k of amplitude 4a / (pi k) and no even
  // ones; within the speaker's band (flat to 12 kHz) they come out so, and the DC blocker
  // must leave even a 37 Hz tone intact.
  struct Case {
    int hz;
    std::vector<int> harmonics;
  };
  for (const Case& c : {Case{37, {1, 3, 5, 11, 51, 101, 201, 301}}, Case{1000, {1, 3, 5, 9, 11}},
                        Case{3210, {1, 3}}}) {
    SCOPED_TRACE(c.hz);
    const std::vector<float> y = RenderTones({{c.hz, 40}}, kRate * 2);
    for (int k : c.harmonics) {
      SCOPED_TRACE(k);
      const double expected = 4 * kAmplitude / (std::numbers::pi * k);
      const double measured = Amplitude(y, kRate / 2, kRate, c.hz * k);
      EXPECT_NEAR(20 * std::log10(measured / expected), 0, 0.5);
      const double even = Amplitude(y, kRate / 2, kRate, c.hz * (k + 1));
      EXPECT_LT(20 * std::log10(even / expected), -80);
    }
  }
}

TEST(SquareSynth, PutsNoAliasesBelowTheTone) {
  // The measurement catches aliases: a naive 18000 Hz square folds its third harmonic
  // (54 kHz) to 6 kHz, its fifth to 6 kHz as well.
  {
    std::vector<float> naive(kRate);
    for (std::size_t n = 0; n < naive.size(); ++n) {
      naive[n] = std::fmod(n * 18000.0 / kRate, 1.0) < 0.5 ? 0.25f : -0.25f;
    }
    ASSERT_GT(SpuriousFloorDb(naive, 0, 18000, 16000), -20);
  }
  // A naive 10890 Hz square would fold to 15330, 6450 and 2010 Hz, a 4321 Hz one to 17753,
  // 9111 and 469 Hz. Inaudible needs 60 dB below the tone; the step's stop band gives about
  // 100. (The 18000 Hz rest, itself silent, is checked with the speaker's response.)
  for (int hz : {10890, 4321, 1234}) {
    SCOPED_TRACE(hz);
    const std::vector<float> y = RenderTones({{hz, 20}}, kRate);
    EXPECT_LT(SpuriousFloorDb(y, kRate / 4, hz, 16000), -80);
  }
}

TEST(SquareSynth, SpeakerPassesTheGameTonesAndSilencesTheRests) {
  // Levels of steady tones over half a second after their onset, in dB relative to a
  // 1000 Hz tone. A square wave's fundamental has the same level at any frequency, so the
  // fundamentals show the speaker's response: flat at 4000 Hz, the highest win tone (a win
  // of 502) clearly heard, the melody's 18000 Hz rests silent.
  constexpr std::size_t kFrom = kRate / 4, kLength = kRate / 2;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  auto render = [](int hz) { return RenderTones({{hz, 20}}, kFrom + kLength); };
  const double reference = Amplitude(render(1000), kFrom, kLength, 1000);
  struct Case {
    int hz;
    double lowest_db, highest_db;
  };
  for (const Case& c :
       {Case{4000, -0.5, 0.5}, Case{10890, -6, 0.5}, Case{18000, -kInfinity, -60}}) {
    SCOPED_TRACE(c.hz);
    const std::vector<float> y = render(c.hz);
    const double db = 20 * std::log10(Amplitude(y, kFrom, kLength, c.hz) / reference);
    EXPECT_GE(db, c.lowest_db);
    EXPECT_LE(db, c.highest_db);
    if (c.hz == 18000) {
      // Nothing else of the rest comes through either: its harmonics lie far above the
      // speaker's band and must not fold down below it.
      double sum = 0;
      for (std::size_t n = kFrom; n < kFrom + kLength; ++n) sum += static_cast<double>(y[n]) * y[n];
      const double rms = std::sqrt(sum / kLength);
      EXPECT_LT(20 * std::log10(rms / (reference / std::numbers::sqrt2)), -60);
    }
  }
}

TEST(SquareSynth, ToneLastsItsDurationToTheSample) {
  // From silence: the wave rises by a half step centred on the tone's start and falls
  // back by one centred on its end (the output lags the time line by kLatency samples).
  // The cases keep the wave's own edges well away from the tone's end.
  struct Case {
    int hz;
    double ticks;
    std::int64_t samples;
  };
  for (const Case& c : {Case{100, 0.25, 659}, Case{60, 0.25, 659}, Case{150, 1, 2636},
                        Case{250, 3, 7909}, Case{37, 1, 2636}}) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz, " << c.ticks << " ticks");
    ASSERT_EQ(TicksToSamples(c.ticks), c.samples);
    ASSERT_GE(DistanceToEdge(c.hz, c.samples), SquareSynth::kStepTaps / 2);
    const std::vector<float> y = RenderTones({{c.hz, c.ticks}}, c.samples + 4000);
    EXPECT_NEAR(StepCentre(y, kLatency), kLatency, 0.1);
    EXPECT_NEAR(StepCentre(y, c.samples + kLatency), c.samples + kLatency, 0.1);
  }
}

TEST(SquareSynth, GaplessTonesEndOnTheRoundedRunningSum) {
  // 1000 clicks of 0.25 tick (659.1 samples each), every other one silent, so that each
  // boundary shows as a half step. Rounding each click alone would drift by 0.1 sample
  // per click; each boundary must lie at round(k * 0.25 ticks) from the first start.
  std::vector<Tone> tones;
  for (int k = 0; k < 1000; ++k) tones.push_back({k % 2 == 1 ? 100 : kSilentHz, 0.25});
  const std::int64_t total = TicksToSamples(250);
  ASSERT_EQ(total, 659105);
  const std::vector<float> y = RenderTones(tones, static_cast<std::size_t>(total) + 4000);
  int misplaced = 0;
  for (int k = 1; k <= 1000; ++k) {
    const std::int64_t boundary = TicksToSamples(0.25 * k) + kLatency;
    if (!(std::abs(StepCentre(y, boundary) - static_cast<double>(boundary)) <= 0.1)) {
      ++misplaced;
    }
  }
  EXPECT_EQ(misplaced, 0);
  EXPECT_NEAR(StepCentre(y, total + kLatency), total + kLatency, 0.1);
}

TEST(SquareSynth, RunningSumRestartsWhenTheQueueRunsDry) {
  ToneQueue queue;
  SquareSynth synth(kRate);
  std::vector<float> y(6000);
  queue.Push({100, 0.25});
  synth.Render(queue, std::span<float>(y).subspan(0, 2000));
  queue.Push({100, 0.25});  // starts with the next buffer, at sample 2000
  synth.Render(queue, std::span<float>(y).subspan(2000, 4000));
  EXPECT_NEAR(StepCentre(y, 659 + kLatency), 659 + kLatency, 0.1);
  EXPECT_NEAR(StepCentre(y, 2000 + kLatency), 2000 + kLatency, 0.1);
  EXPECT_NEAR(StepCentre(y, 2659 + kLatency), 2659 + kLatency, 0.1);
}

TEST(SquareSynth, ToneAtOrAboveNyquistIsSilentForItsWholeDuration) {
  for (int hz : {kSilentHz, 30000}) {
    SCOPED_TRACE(hz);
    const std::vector<float> y = RenderTones({{hz, 1}, {100, 0.25}}, 8000);
    const std::int64_t start = TicksToSamples(1) + kLatency;
    EXPECT_LT(LargestLevel(y, 0, start - SquareSynth::kStepTaps / 2), 1e-9);
    EXPECT_NEAR(StepCentre(y, start), start, 0.1);
    EXPECT_GT(LargestLevel(y, start, start + 659), 0.9 * kAmplitude);
  }
}

TEST(SquareSynth, EndsWithoutAPopWhenTheQueueRunsDry) {
  // The last level returns to zero by a half step: where the wave's edges are far apart,
  // at most 0.6 of their steepness (a half step has half their height); where an edge may
  // lie a few samples before the end, their ringing adds a little. What is left is the DC blocker's
  // slow decay: at most its droop over one half cycle of the tone (5 Hz corner), with no full-scale
  // level held.
  struct Case {
    int hz;
    double ticks;
    double steepness;
  };
  for (const Case& c : {Case{37, 5.3, 0.6}, Case{100, 5.3, 0.6}, Case{250, 3, 0.6},
                        Case{1000, 5.3, 1.1}, Case{10890, 5.3, 1.1}}) {
    SCOPED_TRACE(c.hz);
    const std::int64_t samples = TicksToSamples(c.ticks);
    if (c.steepness < 1) {
      ASSERT_GE(DistanceToEdge(c.hz, samples), SquareSynth::kStepTaps / 2);
    }
    const std::int64_t end = samples + kLatency;
    const std::vector<float> y = RenderTones({{c.hz, c.ticks}}, kRate);
    const double edge_jump = LargestJump(y, kLatency + 100, end - 100);
    EXPECT_LE(LargestJump(y, end - 10, end + 10), c.steepness * edge_jump);
    const double droop = std::numbers::pi * 5.0 / c.hz;
    const std::int64_t settled = end + SquareSynth::kStepTaps / 2;
    EXPECT_LT(LargestLevel(y, settled, settled + kRate / 10), (droop + 0.01) * kAmplitude);
    EXPECT_LT(LargestJump(y, settled, kRate), 1e-3 * kAmplitude);
    EXPECT_LT(LargestLevel(y, end + kRate / 2, kRate), 1e-4 * kAmplitude);
  }
}

TEST(SquareSynth, ToneChangesKeepTheWaveGoing) {
  // At a change of tone the wave goes on at its phase: no extra edge, no runt half cycle,
  // no jump beyond those of the wave's own edges. Into and out of a rest (18000 Hz, silent
  // through the speaker) the wave stops and comes back with no jump beyond its edges; the
  // rest itself has no half cycles to look at.
  struct Case {
    int from_hz;
    double ticks;
    int to_hz;
  };
  for (const Case& c :
       {Case{1000, 1.3, 800}, Case{800, 0.25, 1000}, Case{850, 0.7, 760}, Case{100, 1.33, 37},
        Case{37, 1.5, 100}, Case{850, 0.4, 18000}, Case{18000, 0.4, 850}}) {
    SCOPED_TRACE(testing::Message() << c.from_hz << " Hz to " << c.to_hz << " Hz");
    const std::int64_t boundary = TicksToSamples(c.ticks) + kLatency;
    const std::vector<float> y = RenderTones({{c.from_hz, c.ticks}, {c.to_hz, 4}}, kRate / 2);
    const int slower_hz = std::min(c.from_hz, c.to_hz);
    const int faster_hz = std::max(c.from_hz, c.to_hz);
    const std::int64_t span = kRate / slower_hz + SquareSynth::kStepTaps;
    const double edge_jump = std::max(LargestJump(y, kLatency + 100, boundary - span),
                                      LargestJump(y, boundary + span, kRate / 4));
    EXPECT_LE(LargestJump(y, boundary - span, boundary + span), 1.05 * edge_jump);
    if (faster_hz == 18000) continue;
    // Half cycles (between zero crossings) across the change.
    const double shortest_half = kRate / (2.0 * faster_hz);
    double previous = -1;
    double runt = 1e9;
    for (std::int64_t n = boundary - span; n < boundary + span; ++n) {
      const auto i = static_cast<std::size_t>(n);
      if ((y[i - 1] < 0) != (y[i] < 0)) {
        const double t = static_cast<double>(n - 1) + y[i - 1] / (y[i - 1] - y[i]);
        if (previous >= 0) runt = std::min(runt, t - previous);
        previous = t;
      }
    }
    EXPECT_GT(runt, shortest_half - 1);
  }
}

TEST(SquareSynth, SilenceDropsTheSoundingToneWithoutAPop) {
  ToneQueue queue;
  SquareSynth synth(kRate);
  std::vector<float> y(kRate);
  queue.Push({100, 10});
  queue.Push({150, 10});
  synth.Render(queue, std::span<float>(y).subspan(0, 4900));
  queue.Clear();
  synth.Silence();
  synth.Render(queue, std::span<float>(y).subspan(4900, 19100));
  const std::int64_t end = 4900 + kLatency;
  EXPECT_NEAR(StepCentre(y, end), end, 0.1);
  EXPECT_LE(LargestJump(y, end - 10, end + 10), 0.6 * LargestJump(y, 100, 4800));
  EXPECT_LT(LargestLevel(y, end + SquareSynth::kStepTaps, 24000), 0.1 * kAmplitude);
  // The next tone plays as usual, from the start of the next buffer.
  queue.Push({100, 3});
  synth.Render(queue, std::span<float>(y).subspan(24000));
  EXPECT_NEAR(StepCentre(y, 24000 + kLatency), 24000 + kLatency, 0.1);
  EXPECT_NEAR(MeasureFrequency(y, 24100, 31000), 100, 0.5);
}

TEST(SquareSynth, OutputDoesNotDependOnTheBufferSize) {
  const std::vector<Tone> melody = {
      {1000, 3},  {18000, 1}, {1000, 8},  {18000, 1}, {900, 3},   {850, 3},  {18000, 1},
      {850, 6},   {18000, 1}, {800, 3},   {850, 3},   {18000, 1}, {850, 12}, {18000, 2},
      {800, 3},   {850, 3},   {18000, 1}, {850, 6},   {800, 3},   {850, 3},  {1000, 8},
      {18000, 1}, {850, 3},   {1000, 3},  {900, 10},  {18000, 2}, {760, 16}};
  const std::size_t samples = static_cast<std::size_t>(TicksToSamples(110)) + 4000;
  const std::vector<float> reference = RenderTones(melody, samples, 480);
  for (std::size_t buffer : {1, 7, 256, 257, 4096}) {
    SCOPED_TRACE(buffer);
    const std::vector<float> y = RenderTones(melody, samples, buffer);
    double worst = 0;
    for (std::size_t n = 0; n < samples; ++n) {
      worst = std::max(worst, std::abs(static_cast<double>(y[n]) - reference[n]));
    }
    EXPECT_LT(worst, 1e-6);
  }
}

}  // namespace
}  // namespace slots
