#pragma once
// The window's sound: the audio device playing the tone queue through the square-wave
// synthesiser on SDL's audio thread. The device is opened on the first tone and closed after
// a second of silence; muting glides the level to nothing and back, the tones playing on
// unheard, in time. Without a device the game plays silently.

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/synth.h"
#include "platform/tone_queue.h"

namespace slots {

class SdlSound {
 public:
  using Clock = std::chrono::steady_clock;

  // `name` begins the one warning on standard error when there is no sound.
  SdlSound(std::string name, bool muted);
  ~SdlSound();
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  // Starts SDL's audio and opens the device; without either, plays silently (one warning).
  void Start();
  // Closes the device, once the level has glided out.
  void Stop();

  // A sound device could be opened: tones take their time.
  bool has_audio() const { return has_audio_; }
  // Queues `tone`, waiting up to `wait` for room; reopens a device resting in silence, so
  // that its first buffer starts the tone at once. False when the queue stayed full.
  bool Queue(const Tone& tone, std::chrono::milliseconds wait);
  // After a second of silence with no tone waiting, closes the device: an open device
  // costs a thread waking a hundred times a second even when paused.
  void RestWhenSilent();
  // Stops the sound where it stands, in the middle of a tone if need be (`held`), or goes
  // on from there.
  void Hold(bool held);
  // Silences the tone sounding and drops those waiting.
  void Silence();
  // Switches the sound off or on.
  void ToggleMute();
  bool muted() const { return muted_.load(std::memory_order_relaxed); }

  // The device is open and playing.
  bool running() const { return device_ != 0; }
  // Times the device was opened again after a silence.
  std::uint64_t resumes() const { return resumes_; }
  // When the audio thread last began playing a tone after silence.
  Clock::time_point last_onset() const {
    return Clock::time_point(Clock::duration(last_onset_.load(std::memory_order_acquire)));
  }
  // Tones waiting to play (the one sounding not counted), and taken by the synthesiser.
  std::size_t waiting() const { return tones_.size(); }
  std::uint64_t taken() const { return tones_.taken(); }
  // A tone is sounding (or the device is held in the middle of one).
  bool sounding() const;

 private:
  static void Callback(void* self, Uint8* stream, int length);
  bool OpenDevice();
  void CloseDevice(bool fade);

  std::string name_;
  SDL_AudioDeviceID device_ = 0;
  bool started_ = false;
  bool has_audio_ = false;
  bool warned_ = false;
  std::uint64_t resumes_ = 0;
  // Written by the audio thread while it holds the device's lock: the synthesiser is
  // silent and has been since this time (steady clock ticks), or -1 while it sounds.
  std::int64_t silent_since_ = 0;
  std::atomic<Clock::rep> last_onset_{0};
  std::atomic<bool> muted_{false};
  float gain_ = 1;  // audio thread: the output's level, gliding to 0 or 1 on (un)muting
  std::atomic<bool> closing_{false};  // the device is about to close: the level glides out
  std::atomic<bool> faded_{false};    // audio thread: closing, and the level reached 0
  ToneQueue tones_;
  SquareSynth synth_;
};

}  // namespace slots
