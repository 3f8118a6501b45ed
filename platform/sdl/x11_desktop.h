#pragma once
// What SDL leaves to an X window manager. SDL asks the window manager for full screen and
// does nothing else; on an X display with no window manager (a bare session, as a cabinet
// or kiosk starts one) nobody answers, and the window stays as it was while SDL believes
// it covers the screen. These tell that case apart and keep the window's state property
// as a window manager would, so that the desktop's tools see the window as full screen.

#include <SDL.h>

#include <string>

namespace slots {

// The exit status of a program whose X display closed under it.
inline constexpr int kDisplayClosedStatus = 4;

// From now on, when the connection to the X display breaks (the server ended), the
// program ends at once with one line on standard error, "`program`: the display closed",
// and kDisplayClosedStatus, instead of Xlib's own report. Does nothing off X.
void EndWhenX11DisplayCloses(const std::string& program);

// The window is on an X display where no window manager runs (none announces itself on
// the root window as the desktop's conventions ask). False on any other display.
bool OnX11WithoutWindowManager(SDL_Window* window);

// The frame a window manager puts around the window, asked for before the window is shown
// (and waited for a fraction of a second at most): the room it takes on each side. All 0
// with no window manager, and off X.
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};
FrameExtents X11FrameExtents(SDL_Window* window);

// Sets or clears full screen in the window's state property (_NET_WM_STATE). Does nothing
// off X.
void MarkX11FullScreen(SDL_Window* window, bool full_screen);

}  // namespace slots
