// Placeholder: the band-limited synthesiser lands next.
#include "platform/synth.h"
#include <algorithm>
namespace slots {
SquareSynth::SquareSynth(int sample_rate, float amplitude) : sample_rate_(sample_rate), amplitude_(amplitude) {}
void SquareSynth::Render(ToneQueue&, std::span<float> out) { std::fill(out.begin(), out.end(), 0.0f); }
void SquareSynth::Silence() {}
}
