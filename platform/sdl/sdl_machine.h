#pragma once
// The real machine: the game's screen in a window on the desktop, at a 4:3 picture aspect
// in the look the player chose, the tone queue on the sound device, and the keyboard and
// any gamepads feeding the key buffer; the game keeps real time as RealTimeMachine says.
// Each job is a part of its own: the window (window.h), its picture (window_picture.h), the
// sound (sound.h) and the input (input.h). Waiting always sleeps on the window's events.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/real_time_machine.h"
#include "platform/sdl/input.h"
#include "platform/sdl/sdl_options.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_picture.h"
#include "platform/speech.h"

namespace slots {

class SdlMachine : public RealTimeMachine {
 public:
  // Starts SDL's video and audio. The window opens with OpenScreen. Without a display to
  // show the window on, throws ProgramError naming the display it could not reach. Without
  // an audio device the machine runs silently (one warning on standard error).
  explicit SdlMachine(std::string title = "Slots", SdlOptions options = {});
  ~SdlMachine() override;

  void ShutDown() override;

  // A sound device could be opened: tones take their time.
  bool has_audio() const { return sound_.has_audio(); }
  // The game is held where it stands: paused with the Pause key, or the window minimised.
  bool held() const { return paused_ || minimized_; }

 protected:
  void DoPlayTone(int frequency, double ticks) override;
  void OpenOutput(ProfileId profile) override;
  // The changed rows shown in the look asked for, by the renderer or by the processor.
  bool ShowRows(int first, int last, const Colours& colours) override;
  // Sleeps on the window's events; closes a silent sound device first.
  Clock::duration SleepUntil(Clock::time_point until) override;
  // Keys, gamepads, the window's changes and the player's wish to quit.
  void TakeEvents() override;
  // The game's words, queued for the speech service.
  void SayParts(const std::vector<Words::Part>& parts) override;

 private:
  // What the tests read of the parts (tests/sdl/sdl_machine_seam.h).
  friend class SdlMachineSeam;

  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  // A key of the window's own: full screen, sound, look, pause, picture.
  void HandleWindowKey(WindowKey key);
  // Holds the game, taking the window's events, while it is paused or minimised: the sound
  // stops where it is, and the time counts as held.
  void HoldWhilePaused();
  void ShowState() { window_.ShowState(held(), sound_.muted()); }
  // Tells the program of a setting the player changed.
  void SettingChanged(const std::string& key, const std::string& value);
  // The program's name, which begins every line it writes.
  const std::string& Name() const { return options_.name.empty() ? title_ : options_.name; }

  std::string title_;
  SdlOptions options_;
  SdlWindow window_;
  WindowPicture picture_;
  SdlSound sound_;
  SdlInput input_;
  std::unique_ptr<Speech> speech_;  // the game's words said, when the player asks
  bool quit_requested_ = false;
  bool paused_ = false;     // the Pause key holds the game
  bool minimized_ = false;  // the minimised window holds the game
};

}  // namespace slots
