#pragma once
// How the player asked the window and the sound to start.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/look.h"
#include "platform/speech.h"

namespace slots {

// Who draws the picture: the renderer (on a graphics card: scaling and filtering cost
// nothing), or the processor into the window's own pixels, only the rows that changed and
// scaled once (for a renderer that is itself software, where the renderer's full-window
// filtering every frame would cost a core).
enum class PictureDrawing {
  Automatic,  // the processor when the renderer turns out to be software, else the renderer
  Renderer,
  Processor,
};

// A choice the player makes on the command line or keeps from an earlier run: one the
// command line names holds for its run; a kept one is taken where the command line named
// none.
template <typename T>
class Choice {
 public:
  constexpr Choice() = default;
  constexpr explicit Choice(T fallback) : value_(fallback) {}
  // Named on the command line.
  void Give(T value) {
    value_ = value;
    given_ = true;
  }
  // Kept from an earlier run.
  void Keep(T value) {
    if (!given_) value_ = value;
  }
  const T& value() const { return value_; }
  bool given() const { return given_; }

 private:
  T value_{};
  bool given_ = false;
};

struct SdlOptions {
  Choice<bool> fullscreen;  // start in desktop full screen
  Choice<int> scale;        // the window as this whole multiple of the 4:3 picture; 0: default
  Choice<Look> look{Look::Sharp};              // how the picture is shown
  Choice<Phosphor> phosphor{Phosphor::Amber};  // the monochrome screen's colour
  PictureDrawing drawing = PictureDrawing::Automatic;
  Choice<bool> mute;     // start with the sound off
  bool verbose = false;  // let the sound library's own messages through to standard error
  std::string name;      // the program's name, which begins its notes on standard error
  // The window's icon: icon_size x icon_size RGBA pixels, 8 bits each, row by row; none
  // when empty.
  int icon_size = 0;
  std::vector<std::uint8_t> icon_rgba;
  // The window's size kept from an earlier run (used when no scale is asked for); 0: none.
  int window_width = 0;
  int window_height = 0;
  // Speech: the game's words said through the desktop's speech service, at a rate (none:
  // the service's own, -100..100).
  Choice<bool> speech;
  Choice<std::optional<int>> speech_rate;
  // The program runs without reading or writing its settings file.
  bool no_settings = false;
  // Told of each setting the player changes in play: ("mute", "yes"), ("fullscreen",
  // "no"), ("size", "933x700").
  std::function<void(const std::string& key, const std::string& value)> setting_changed;
};

}  // namespace slots
