#pragma once
// The real SDL2 machine without a display or a sound card: the offscreen video driver with
// the software renderer and no OpenGL context behind the window (the GL libraries it would
// load keep allocations to the end of the process, which the leak check would report), and
// the given audio driver.

#include <cstdlib>

namespace slots {

inline void UseHeadlessSdl(const char* audio_driver = "dummy") {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", audio_driver, 1);
  // The offscreen driver's OpenGL surface keeps the window's first size; the software
  // renderer follows the window.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}

}  // namespace slots
