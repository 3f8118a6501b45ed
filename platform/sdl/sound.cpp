#include "platform/sdl/sound.h"

#include <algorithm>
#include <cstdio>
#include <span>

namespace slots {

namespace {

using namespace std::chrono_literals;

constexpr int kSampleRate = 48000;
constexpr int kBufferSamples = 512;  // about 10.7 ms
// Silence after which the device is closed until the next tone.
constexpr auto kRest = 1s;
// Muting and unmuting glide the output's level over 5 ms.
constexpr float kGainStep = 1.0f / (0.005f * kSampleRate);
// Longest wait for the level to glide out before the device is closed: a few buffers.
constexpr auto kFadeOutWait = 100ms;

}  // namespace

SdlSound::SdlSound(std::string name, bool muted) : name_(std::move(name)), synth_(kSampleRate) {
  muted_.store(muted, std::memory_order_relaxed);
  gain_ = muted ? 0.0f : 1.0f;
}

SdlSound::~SdlSound() { Stop(); }

void SdlSound::Start() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "%s: no sound (%s); playing silently\n", name_.c_str(), SDL_GetError());
    return;
  }
  started_ = true;
  has_audio_ = OpenDevice();
  // No driver threads looking for a device that is not there.
  if (!has_audio_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    started_ = false;
  }
}

void SdlSound::Stop() {
  CloseDevice(true);
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  started_ = false;
}

bool SdlSound::OpenDevice() {
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = &SdlSound::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Nothing sounded while the device was closed: the level starts where it belongs, and
  // does not glide there over the first tone (sound switched off while the device rested
  // would otherwise let the tone's first milliseconds through).
  gain_ = muted() ? 0.0f : 1.0f;
  closing_.store(false, std::memory_order_relaxed);
  faded_.store(false, std::memory_order_relaxed);
  // No changes allowed: SDL converts to whatever the device wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    if (!warned_) {
      std::fprintf(stderr, "%s: no sound (%s); playing silently\n", name_.c_str(), SDL_GetError());
    }
    warned_ = true;
    return false;
  }
  silent_since_ = Clock::now().time_since_epoch().count();
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSound::CloseDevice(bool fade) {
  if (device_ == 0) return;
  if (fade) {
    // The level glides to nothing before the device stops, so that its last sample is
    // silence, not the middle of a tone. A device that stopped calling is not waited on.
    closing_.store(true, std::memory_order_release);
    const auto give_up = Clock::now() + kFadeOutWait;
    while (!faded_.load(std::memory_order_acquire) && Clock::now() < give_up) {
      SDL_Delay(1);
    }
  }
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SdlSound::RestWhenSilent() {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  // Under the device's lock the synthesiser is between two buffers: silent_since_ tells
  // whether anything still sounds, and only this thread adds tones.
  const bool rest = silent_since_ >= 0 && tones_.size() == 0 &&
                    Clock::now() - Clock::time_point(Clock::duration(silent_since_)) >= kRest;
  SDL_UnlockAudioDevice(device_);
  // After a second of silence the output is silent already: no glide to wait for.
  if (rest) CloseDevice(false);
}

void SdlSound::Callback(void* self, Uint8* stream, int length) {
  auto* sound = static_cast<SdlSound*>(self);
  const std::span<float> out(reinterpret_cast<float*>(stream),
                             static_cast<std::size_t>(length) / sizeof(float));
  const bool was_idle = sound->synth_.idle();
  sound->synth_.Render(sound->tones_, out);
  const bool idle = sound->synth_.idle();
  const auto now = Clock::now().time_since_epoch().count();
  if (was_idle && !idle) sound->last_onset_.store(now, std::memory_order_release);
  if (!idle) {
    sound->silent_since_ = -1;
  } else if (sound->silent_since_ < 0) {
    sound->silent_since_ = now;
  }
  // Muting glides the level to nothing (and back) in a few milliseconds, without a click;
  // the tones play on unheard, in time. So does closing the device.
  const bool closing = sound->closing_.load(std::memory_order_acquire);
  const float target = closing || sound->muted_.load(std::memory_order_relaxed) ? 0.0f : 1.0f;
  float gain = sound->gain_;
  if (gain == target && gain == 1.0f) return;
  for (float& sample : out) {
    if (gain < target) {
      gain = std::min(target, gain + kGainStep);
    } else if (gain > target) {
      gain = std::max(target, gain - kGainStep);
    }
    sample *= gain;
  }
  sound->gain_ = gain;
  if (closing && gain == 0.0f) sound->faded_.store(true, std::memory_order_release);
}

bool SdlSound::Queue(const Tone& tone, std::chrono::milliseconds wait) {
  if (!has_audio_) return true;
  const bool queued = tones_.TryPushFor(tone, wait);
  // The device rested in a silence: open it again with the tone waiting, so that its first
  // buffer starts the tone at once.
  if (device_ == 0) {
    if (!OpenDevice()) {
      has_audio_ = false;
      tones_.Clear();
      return true;
    }
    ++resumes_;
  }
  return queued;
}

void SdlSound::Hold(bool held) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, held ? 1 : 0);
}

void SdlSound::Silence() {
  if (device_ != 0) SDL_LockAudioDevice(device_);
  synth_.Silence();
  tones_.Clear();
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SdlSound::ToggleMute() {
  muted_.store(!muted_.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

bool SdlSound::sounding() const {
  if (device_ == 0) return false;
  SDL_LockAudioDevice(device_);
  const bool sounding = silent_since_ < 0;
  SDL_UnlockAudioDevice(device_);
  return sounding;
}

}  // namespace slots
