// The desktop's quirks on systems other than Linux: their window managers take SDL's full
// screen themselves, a closed display is SDL's to report, and the sound library prints
// nothing of its own.
#include "platform/sdl/alsa_messages.h"
#include "platform/sdl/x11_desktop.h"

namespace slots {

void EndWhenX11DisplayCloses(const std::string& /*program*/) {}

bool OnX11WithoutWindowManager(SDL_Window* /*window*/) { return false; }

FrameExtents X11FrameExtents(SDL_Window* /*window*/) { return {}; }

void MarkX11FullScreen(SDL_Window* /*window*/, bool /*full_screen*/) {}

void QuietAlsaMessages(bool /*quiet*/) {}

}  // namespace slots
