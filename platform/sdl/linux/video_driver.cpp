// The video driver on Linux: X11 or Wayland, as the session names them (video_driver.h).
#include "platform/sdl/video_driver.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <type_traits>

#include "platform/error.h"
#include "platform/sdl/x11_desktop.h"

namespace slots {

namespace {

// The few calls of the Wayland client library needed before SDL starts, reached at run
// time in the copy SDL itself loads, so that a system without it still runs on X.
struct WaylandLibrary {
  struct Listener {
    void (*global)(void* data, void* registry, std::uint32_t name, const char* interface,
                   std::uint32_t version);
    void (*global_remove)(void* data, void* registry, std::uint32_t name);
  };
  void* (*connect)(const char* name) = nullptr;
  void (*disconnect)(void* display) = nullptr;
  int (*roundtrip)(void* display) = nullptr;
  int (*get_error)(void* display) = nullptr;
  void* (*marshal_flags)(void* proxy, std::uint32_t opcode, const void* interface,
                         std::uint32_t version, std::uint32_t flags, ...) = nullptr;
  int (*add_listener)(void* proxy, void (**implementation)(), void* data) = nullptr;
  void (*destroy)(void* proxy) = nullptr;
  const void* registry_interface = nullptr;

  static const WaylandLibrary* Get() {
    static const WaylandLibrary library = Load();
    return library.connect != nullptr ? &library : nullptr;
  }

 private:
  static WaylandLibrary Load() {
    WaylandLibrary l;
    void* handle = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return l;
    const auto find = [handle](auto& call, const char* name) {
      call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(handle, name));
      return call != nullptr;
    };
    l.registry_interface = dlsym(handle, "wl_registry_interface");
    const bool all =
        find(l.disconnect, "wl_display_disconnect") && find(l.roundtrip, "wl_display_roundtrip") &&
        find(l.get_error, "wl_display_get_error") &&
        find(l.marshal_flags, "wl_proxy_marshal_flags") &&
        find(l.add_listener, "wl_proxy_add_listener") && find(l.destroy, "wl_proxy_destroy") &&
        l.registry_interface != nullptr && find(l.connect, "wl_display_connect");
    if (!all) l.connect = nullptr;
    return l;
  }
};

// What a look at the Wayland display found before SDL starts on it.
enum class WaylandState { Usable, NoLibrary, NoRuntimeFolder, NoCompositor, NoSeat };

void NoteGlobal(void* data, void* /*registry*/, std::uint32_t /*name*/, const char* interface,
                std::uint32_t /*version*/) {
  if (std::string_view(interface) == "wl_seat") *static_cast<bool*>(data) = true;
}
void NoteGlobalRemoved(void* /*data*/, void* /*registry*/, std::uint32_t /*name*/) {}

// Connects to the display and asks which globals its compositor offers: SDL's Wayland
// driver ends the process inside its start-up on a compositor with no input seat.
WaylandState LookAtWayland(const char* display_name) {
  const WaylandLibrary* wl = WaylandLibrary::Get();
  if (wl == nullptr) return WaylandState::NoLibrary;
  if (display_name[0] != '/') {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] == '\0') return WaylandState::NoRuntimeFolder;
  }
  void* display = wl->connect(display_name);
  if (display == nullptr) return WaylandState::NoCompositor;
  constexpr std::uint32_t kGetRegistry = 1;  // wl_display.get_registry
  void* registry = wl->marshal_flags(display, kGetRegistry, wl->registry_interface, 1, 0, nullptr);
  bool seat = false;
  static WaylandLibrary::Listener listener{&NoteGlobal, &NoteGlobalRemoved};
  bool answered = false;
  if (registry != nullptr) {
    wl->add_listener(registry, reinterpret_cast<void (**)()>(&listener), &seat);
    answered = wl->roundtrip(display) >= 0;
    wl->destroy(registry);
  }
  wl->disconnect(display);
  if (!answered) return WaylandState::NoCompositor;
  return seat ? WaylandState::Usable : WaylandState::NoSeat;
}

std::string X11Named(const char* display) {
  return std::string("the X display \"") + display + "\" (DISPLAY)";
}
std::string WaylandNamed(const char* display) {
  return std::string("the Wayland display \"") + display + "\" (WAYLAND_DISPLAY)";
}

// Why the Wayland display cannot be used, for a message naming it.
std::string WaylandProblem(WaylandState state, const char* display) {
  switch (state) {
    case WaylandState::NoLibrary:
      return "cannot use " + WaylandNamed(display) +
             ": the Wayland client library (libwayland-client.so.0) is not installed";
    case WaylandState::NoRuntimeFolder:
      return "cannot reach " + WaylandNamed(display) +
             ": XDG_RUNTIME_DIR, the folder of its "
             "socket, is not set";
    case WaylandState::NoCompositor:
      return "cannot reach " + WaylandNamed(display) + ": no compositor answers there";
    case WaylandState::NoSeat:
      return "cannot play on " + WaylandNamed(display) +
             ": its compositor offers no input seat (no keyboard to play with)";
    case WaylandState::Usable:
      break;
  }
  return {};
}

bool StartWith(const char* driver) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  return SDL_Init(SDL_INIT_VIDEO) == 0;
}

// SDL's Wayland window draws through OpenGL: a small hidden window tells whether a
// graphics card does that, or the processor.
bool WaylandDrawsBySoftware() {
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
  if (window == nullptr) return true;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  const bool software = renderer == nullptr || RendererIsSoftware(renderer);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return software;
}

}  // namespace

void StartVideoDriver(const std::string& program) {
  // A driver chosen by the player is used as it is.
  if (const char* chosen = SDL_getenv("SDL_VIDEODRIVER"); chosen != nullptr && *chosen != '\0') {
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (std::string_view(chosen) == "wayland") {
      const char* name = wayland != nullptr && *wayland != '\0' ? wayland : "wayland-0";
      if (const WaylandState state = LookAtWayland(name); state != WaylandState::Usable) {
        throw ProgramError(WaylandProblem(state, name));
      }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      throw ProgramError(std::string("cannot start the display driver ") + chosen + " (" +
                         SDL_GetError() + ")");
    }
    EndWhenX11DisplayCloses(program);
    return;
  }
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const bool has_x11 = x11 != nullptr && *x11 != '\0';
  const bool has_wayland = wayland != nullptr && *wayland != '\0';
  if (!has_x11 && !has_wayland) {
    throw ProgramError(
        "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  const WaylandState wayland_state =
      has_wayland ? LookAtWayland(wayland) : WaylandState::NoCompositor;
  if (wayland_state == WaylandState::Usable && StartWith("wayland")) {
    // With an X server beside it, a Wayland without a graphics card gives way to it.
    if (!has_x11 || !WaylandDrawsBySoftware()) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  if (has_x11 && StartWith("x11")) {
    EndWhenX11DisplayCloses(program);
    return;
  }
  std::string problem;
  if (has_x11) problem = "cannot reach " + X11Named(x11) + ": no display server answers there";
  if (has_wayland) {
    const std::string why = wayland_state == WaylandState::Usable
                                ? "cannot start the display driver wayland on " +
                                      WaylandNamed(wayland) + " (" + SDL_GetError() + ")"
                                : WaylandProblem(wayland_state, wayland);
    problem += (problem.empty() ? "" : "; ") + why;
  }
  throw ProgramError(problem);
}

void EndIfDisplayClosed(const std::string& program, SDL_Window* window) {
  if (window == nullptr) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) {
    return;
  }
  const WaylandLibrary* wl = WaylandLibrary::Get();
  if (wl == nullptr || info.info.wl.display == nullptr) return;
  if (wl->get_error(info.info.wl.display) == 0) return;
  const std::string line = program + ": the display closed\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  ::_exit(kDisplayClosedStatus);
}

}  // namespace slots
