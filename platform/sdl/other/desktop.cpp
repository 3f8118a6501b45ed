// The desktop on systems other than Linux: SDL's own video driver, window managers that
// take SDL's full screen themselves, a display that does not close under the game, and a
// sound library that prints nothing of its own.
#include "platform/error.h"
#include "platform/sdl/alsa_messages.h"
#include "platform/sdl/video_driver.h"
#include "platform/sdl/x11_desktop.h"

namespace slots {

void EndWhenX11DisplayCloses(const std::string& /*program*/) {}

bool OnX11WithoutWindowManager(SDL_Window* /*window*/) { return false; }

FrameExtents X11FrameExtents(SDL_Window* /*window*/) { return {}; }

void MarkX11FullScreen(SDL_Window* /*window*/, bool /*full_screen*/) {}

void QuietAlsaMessages(bool /*quiet*/) {}

void StartVideoDriver(const std::string& /*program*/) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    throw ProgramError(std::string("cannot start the display (") + SDL_GetError() + ")");
  }
}

void EndIfDisplayClosed(const std::string& /*program*/, SDL_Window* /*window*/) {}

}  // namespace slots
