#pragma once
// The real machine: an SDL2 window showing the screen at a 4:3 picture aspect, the audio
// device playing the tone queue through the square-wave synthesiser, the keyboard feeding
// the key buffer, and a tick clock for pauses. Waiting always sleeps on events; it never
// spins a core, and neither does a loop that only polls the keys (PollPace).

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>
#include <vector>

#include "platform/key_buffer.h"
#include "platform/machine.h"
#include "platform/poll_pace.h"
#include "platform/random.h"
#include "platform/synth.h"
#include "platform/tick_clock.h"
#include "platform/tone_queue.h"

namespace slots {

// How the player asked the window and the sound to start.
struct SdlOptions {
  bool fullscreen = false;  // start in desktop full screen
  int scale = 0;            // the window as this whole multiple of the 4:3 picture; 0: default
  bool mute = false;        // start with the sound off
  // The window's icon: icon_size x icon_size RGBA pixels, 8 bits each, row by row; none
  // when empty.
  int icon_size = 0;
  std::vector<std::uint8_t> icon_rgba;
};

class SdlMachine : public Machine {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts SDL's video and audio. The window opens with OpenScreen. Without an audio
  // device the machine runs silently (one warning on standard error).
  explicit SdlMachine(std::string title = "Slots", SdlOptions options = {});
  ~SdlMachine() override;

  std::string PollKey() override;
  std::string WaitKey() override;
  double NextRandom() override;
  void SeedRandom(std::uint32_t seed) override;
  std::uint32_t SecondsSinceMidnight() override;
  void ShutDown() override;
  void Present() override;

  bool has_audio() const { return audio_device_ != 0; }
  bool fullscreen() const { return fullscreen_; }
  // Tones waiting to play (the one sounding not counted).
  std::size_t waiting_tones() const { return tones_.size(); }
  // Frames shown since the window opened.
  std::uint64_t frames_presented() const { return frames_presented_; }
  // The display's frame interval.
  Clock::duration frame_interval() const { return frame_interval_; }
  // Polls that found no key and slept to the end of the frame (see PollPace).
  std::uint64_t polls_held() const { return polls_held_; }

 protected:
  void DoOpenScreen(ProfileId profile) override;
  void DoPlayTone(int frequency, double ticks) override;
  void DoPause(int ticks) override;
  void ChargeDrawing(Screen::PaintKind kind, std::uint64_t pixels) override;

 private:
  static void AudioCallback(void* self, Uint8* stream, int length);

  void OpenAudio();
  void OpenWindow();
  void DestroyTextures();
  void ToggleFullscreen();
  void UpdateFrameInterval();

  // Takes every waiting event; throws QuitRequested when the player asked to quit.
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void HandleTextInput(const char* utf8);
  // Sleeps until an event arrives or `until` (at most a fraction of a second), then
  // handles the events.
  void WaitForEvent(Clock::time_point until);
  // Presents, when the screen changed, as often as the display allows, and sleeps on
  // events until `deadline`, or until a key is waiting when `until_key` (whichever comes
  // first).
  void Idle(Clock::time_point deadline, bool until_key);
  static PollPace::Time OnPaceClock(Clock::time_point t) {
    return std::chrono::duration_cast<PollPace::Time>(t.time_since_epoch());
  }
  bool FramePending() const;
  void PresentIfDue();
  void Render();
  // The game waited: drawing time owed or saved up is forgotten.
  void ResetDrawingAccount() { drawing_clock_ = Clock::now(); }

  std::string title_;
  SdlOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* native_ = nullptr;  // the screen's pixels, one texel each
  SDL_Texture* scaled_ = nullptr;  // nearest-neighbour whole multiple of the native size
  int scaled_w_ = 0;
  int scaled_h_ = 0;
  int max_texture_w_ = 0;
  int max_texture_h_ = 0;
  bool fullscreen_ = false;
  bool dirty_ = true;  // the window needs a redraw even if the screen did not change
  std::uint64_t presented_generation_ = 0;
  std::vector<std::uint8_t> shown_;  // the screen's pixels and colours in the window
  std::array<Uint32, 16> shown_colours_{};
  std::uint64_t frames_presented_ = 0;
  Clock::duration frame_interval_ = std::chrono::microseconds(16667);
  Clock::time_point next_frame_{};
  bool quit_requested_ = false;

  SDL_AudioDeviceID audio_device_ = 0;
  ToneQueue tones_;
  SquareSynth synth_;

  KeyBuffer keys_;  // the period keyboard buffer, as on the scripted machine
  PollPace poll_pace_;
  std::uint64_t polls_held_ = 0;
  TickClock clock_;
  Random random_;
  // Where the period machine's drawing would have got to on the real clock.
  Clock::time_point drawing_clock_;
};

}  // namespace slots
