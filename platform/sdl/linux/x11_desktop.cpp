#include "platform/sdl/x11_desktop.h"

#include <SDL_syswm.h>
#include <unistd.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace slots {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

bool x_error = false;

// The line written when the display closes, made beforehand: the handler only writes it.
std::string display_closed_line;

// Xlib calls this when the connection is gone, and ends the process itself if it returns;
// nothing of the program can run on (every window call would fail), so it ends here, with
// only async-signal-safe calls.
int DisplayClosed(Display* /*display*/) {
  const std::string& line = display_closed_line;
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  ::_exit(kDisplayClosedStatus);
}

int NoteXError(Display* /*display*/, XErrorEvent* /*event*/) {
  x_error = true;
  return 0;
}

// The X display and window behind an SDL window, when it is on X.
bool X11Of(SDL_Window* window, Display*& display, Window& x_window) {
  if (window == nullptr) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  display = info.info.x11.display;
  x_window = info.info.x11.window;
  return display != nullptr && x_window != 0;
}

// The window named by `owner`'s _NET_SUPPORTING_WM_CHECK, or 0. A window that is gone
// (a window manager that ended) gives 0, not an X error that would end the program.
Window SupportingWindowOf(Display* display, Window owner, Atom check) {
  XSync(display, False);
  x_error = false;
  XErrorHandler previous = XSetErrorHandler(NoteXError);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  Window named = 0;
  if (XGetWindowProperty(display, owner, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &left, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
    named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  XSync(display, False);
  XSetErrorHandler(previous);
  return x_error ? 0 : named;
}

}  // namespace

void EndWhenX11DisplayCloses(const std::string& program) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string(driver) != "x11") return;
  display_closed_line = program + ": the display closed\n";
  XSetIOErrorHandler(DisplayClosed);
}

bool OnX11WithoutWindowManager(SDL_Window* window) {
  Display* display = nullptr;
  Window x_window = 0;
  if (!X11Of(window, display, x_window)) return false;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  // A window manager names a window of its own on the root, and that window names itself.
  const Window supporting = SupportingWindowOf(display, DefaultRootWindow(display), check);
  return supporting == 0 || SupportingWindowOf(display, supporting, check) != supporting;
}

FrameExtents X11FrameExtents(SDL_Window* window) {
  Display* display = nullptr;
  Window x_window = 0;
  if (!X11Of(window, display, x_window) || OnX11WithoutWindowManager(window)) return {};
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = x_window;
  request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureNotifyMask | SubstructureRedirectMask, &request);
  XFlush(display);
  // The window manager answers by setting the property; one that does not know the request
  // leaves it unset, and the window is taken as frameless.
  const Uint64 give_up = SDL_GetTicks64() + 250;
  for (;;) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    FrameExtents frame;
    bool found = false;
    if (XGetWindowProperty(display, x_window, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &left, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 4 && data != nullptr) {
      const auto* sides = reinterpret_cast<const unsigned long*>(data);
      frame = {static_cast<int>(sides[0]), static_cast<int>(sides[1]), static_cast<int>(sides[2]),
               static_cast<int>(sides[3])};
      found = true;
    }
    if (data != nullptr) XFree(data);
    if (found || SDL_GetTicks64() >= give_up) return frame;
    SDL_Delay(5);
  }
}

void MarkX11FullScreen(SDL_Window* window, bool full_screen) {
  Display* display = nullptr;
  Window x_window = 0;
  if (!X11Of(window, display, x_window)) return;
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  if (full_screen) {
    XChangeProperty(display, x_window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&full), 1);
  } else {
    XDeleteProperty(display, x_window, state);
  }
  XFlush(display);
}

#else

void EndWhenX11DisplayCloses(const std::string& /*program*/) {}

bool OnX11WithoutWindowManager(SDL_Window* /*window*/) { return false; }

FrameExtents X11FrameExtents(SDL_Window* /*window*/) { return {}; }

void MarkX11FullScreen(SDL_Window* /*window*/, bool /*full_screen*/) {}

#endif

}  // namespace slots
