#pragma once
// What the window's tests read of the machine's parts, which the game never asks.

#include "platform/sdl/sdl_machine.h"

namespace slots {

class SdlMachineSeam {
 public:
  explicit SdlMachineSeam(const SdlMachine& machine) : m_(machine) {}

  // The sound device is open and playing; it is closed after a second of silence while no
  // tone waits, and opened again by the next tone.
  bool audio_running() const { return m_.sound_.running(); }
  std::uint64_t audio_resumes() const { return m_.sound_.resumes(); }
  SdlSound::Clock::time_point last_tone_onset() const { return m_.sound_.last_onset(); }
  bool muted() const { return m_.sound_.muted(); }
  std::size_t waiting_tones() const { return m_.sound_.waiting(); }
  std::uint64_t tones_taken() const { return m_.sound_.taken(); }
  bool tone_sounding() const { return m_.sound_.sounding(); }
  bool fullscreen() const { return m_.window_.fullscreen(); }
  Look look() const { return m_.picture_.look(); }
  bool drawn_by_processor() const { return m_.picture_.drawn_by_processor(); }
  int scaled_width() const { return m_.picture_.scaled_width(); }
  int scaled_height() const { return m_.picture_.scaled_height(); }
  std::uint64_t frames_presented() const { return m_.picture_.frames_presented(); }
  std::uint64_t pixels_sent() const { return m_.picture_.pixels_sent(); }
  std::size_t gamepads_open() const { return m_.input_.gamepads_open(); }

 private:
  const SdlMachine& m_;
};

inline SdlMachineSeam Seen(const SdlMachine& machine) { return SdlMachineSeam(machine); }

}  // namespace slots
