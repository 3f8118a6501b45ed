// The real programs' windows on a virtual 1920 x 1080 X display, bare (as a cabinet or kiosk
// starts one) and with a small window manager (openbox): the command line's --fullscreen,
// --scale and --mute arrive at the window that opens (its place, size, full-screen state
// and title, read from the X server), Alt+Enter switches full screen in both, and a scale
// too large for the display gives way to the largest (fractional) one that fits, with one note
// on standard error, and a window made huge and small again shows its picture at its size.
// Every wait has a bound and fails saying what it last saw.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "programs/settings.h"
#include "tests/sdl/program_run.h"
#include "tests/sdl/sanitizer.h"
#include "tests/sdl/wait_until.h"

// Xlib's macros (None, Bool, Status) last, after every header that may use those words.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on

namespace slots {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;

pid_t Start(const std::vector<std::string>& arguments, const std::vector<EnvironmentChange>& env,
            const fs::path& errors = {}) {
  return StartProcess(arguments, env, errors);
}
int Stop(pid_t pid) { return StopProcess(pid, kBound); }

// A top-level window as the X server has it.
struct WindowState {
  Window id = 0;
  std::string title;
  int x = 0, y = 0, w = 0, h = 0;  // the window's inside, on the screen
  bool full_screen = false;        // _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN
  std::string Describe() const {
    std::ostringstream out;
    out << '"' << title << "\" " << w << 'x' << h << '+' << x << '+' << y
        << (full_screen ? " full screen" : " windowed");
    return out.str();
  }
};

// Windows come and go while they are looked at (SDL may replace its first window): a
// request about one that is gone is no failure of the test.
int IgnoreXError(Display* /*display*/, XErrorEvent* /*event*/) { return 0; }

// A virtual X display of 1920 x 1080, on a display number the server picks itself, and
// optionally a window manager on it.
class XDisplay {
 public:
  explicit XDisplay(bool window_manager) {
    name_ = StartXvfb(kScreenW, kScreenH, kBound, server_);
    if (name_.empty()) return;
    XSetErrorHandler(IgnoreXError);
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr || !window_manager) return;
    manager_ = Start({"openbox", "--sm-disable"}, {{"DISPLAY", name_}});
    // Ready once it announces itself on the root window.
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    manager_ready_ = WaitUntil([&] {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0;
      unsigned long left = 0;
      unsigned char* data = nullptr;
      XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW,
                         &type, &format, &count, &left, &data);
      if (data != nullptr) XFree(data);
      return count == 1;
    });
  }
  ~XDisplay() {
    if (display_ != nullptr) XCloseDisplay(display_);
    Stop(manager_);
    Stop(server_);
  }
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // What went wrong in starting, or "".
  std::string Problem(bool window_manager) const {
    if (name_.empty()) return "Xvfb gave no display number";
    if (display_ == nullptr) return "cannot open the display " + name_;
    if (window_manager && !manager_ready_) return "openbox did not announce itself";
    return "";
  }
  const std::string& name() const { return name_; }
  ::Display* x() const { return display_; }

  // The window's pixels at (x, y) as 0xRRGGBB, or -1 when they cannot be read.
  long PixelOf(Window window, int x, int y) {
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    const long pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
  }

  // Ends the X server under whatever runs on it, as a crash or a logout would (this test's
  // own connection closed first).
  void EndServer() {
    if (display_ != nullptr) XCloseDisplay(display_);
    display_ = nullptr;
    if (server_ > 0) ::kill(server_, SIGKILL);
    int status = 0;
    if (server_ > 0) ::waitpid(server_, &status, 0);
    server_ = -1;
  }

  // The title of the top-level window whose title begins with `prefix`, viewable or not
  // (a minimised window is not); "" when there is none.
  std::string Title(const std::string& prefix) {
    XSync(display_, False);
    return SearchTitle(DefaultRootWindow(display_), prefix, 0);
  }

  // The viewable top-level window whose title begins with `prefix` (a window manager puts
  // its own frame above it).
  std::optional<WindowState> Find(const std::string& prefix) {
    XSync(display_, False);
    return Search(DefaultRootWindow(display_), prefix, 0);
  }

  // Types keys as a player would (xdotool, through the X test extension).
  bool Type(const std::string& keys) { return Xdotool({"key", keys}); }

  // Runs xdotool with `arguments` on this display; true when it did what it was asked.
  bool Xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t pid = Start(command, {{"DISPLAY", name_}});
    int status = 0;
    const bool typed = WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
    if (!typed) Stop(pid);
    return typed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  std::string SearchTitle(Window window, const std::string& prefix, int depth) {
    char* name = nullptr;
    if (XFetchName(display_, window, &name) != 0 && name != nullptr) {
      const std::string title = name;
      XFree(name);
      if (title.rfind(prefix, 0) == 0) return title;
    }
    if (depth >= 2) return "";
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::string found;
    if (XQueryTree(display_, window, &root, &parent, &children, &count) != 0) {
      for (unsigned int i = 0; i < count && found.empty(); ++i) {
        found = SearchTitle(children[i], prefix, depth + 1);
      }
      if (children != nullptr) XFree(children);
    }
    return found;
  }

  std::optional<WindowState> Search(Window window, const std::string& prefix, int depth) {
    char* name = nullptr;
    XWindowAttributes attributes{};
    if (XFetchName(display_, window, &name) != 0 && name != nullptr) {
      const std::string title = name;
      XFree(name);
      if (title.rfind(prefix, 0) == 0 && XGetWindowAttributes(display_, window, &attributes) &&
          attributes.map_state == IsViewable) {
        WindowState state;
        state.id = window;
        state.title = title;
        state.w = attributes.width;
        state.h = attributes.height;
        Window child = 0;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &state.x,
                              &state.y, &child);
        state.full_screen = HasFullScreenState(window);
        return state;
      }
    }
    if (depth >= 2) return std::nullopt;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::optional<WindowState> found;
    if (XQueryTree(display_, window, &root, &parent, &children, &count) != 0) {
      for (unsigned int i = 0; i < count && !found; ++i) {
        found = Search(children[i], prefix, depth + 1);
      }
      if (children != nullptr) XFree(children);
    }
    return found;
  }

  bool HasFullScreenState(Window window) {
    const Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
    const Atom full = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display_, window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &left, &data) == Success &&
        data != nullptr) {
      const auto* atoms = reinterpret_cast<const unsigned long*>(data);
      for (unsigned long i = 0; i < count; ++i) found = found || atoms[i] == full;
    }
    if (data != nullptr) XFree(data);
    return found;
  }

  pid_t server_ = -1;
  pid_t manager_ = -1;
  bool manager_ready_ = false;
  std::string name_;
  Display* display_ = nullptr;
};

// One of the programs, running on the display from a folder of its own.
class RunningProgram {
 public:
  // Its settings are kept in `config` (XDG_CONFIG_HOME), or in a folder of this run alone;
  // `drawing` chooses who draws the picture ("renderer", "processor"), or the program does.
  RunningProgram(XDisplay& display, const fs::path& program, std::vector<std::string> arguments,
                 const fs::path& config = {}, const std::string& drawing = {})
      : folder_(fs::temp_directory_path() /
                ("window_test_" + std::to_string(::getpid()) + "_" + std::to_string(++runs_))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const fs::path here = fs::current_path();
    fs::current_path(folder_);
    pid_ = Start(
        argv,
        {{"DISPLAY", display.name()},
         {"WAYLAND_DISPLAY", std::nullopt},
         {"SDL_VIDEODRIVER", std::nullopt},
         {"SDL_AUDIODRIVER", "dummy"},
         {"XDG_CONFIG_HOME", (config.empty() ? folder_ / "config" : config).string()},
         // Leak-checked, the libraries' own leaks of a real window suppressed.
         {"ASAN_OPTIONS", "detect_leaks=1:fast_unwind_on_malloc=0"},
         {"LSAN_OPTIONS", "suppressions=" SLOTS_LSAN_SUPPRESSIONS ":print_suppressions=0"},
         {"SLOTS_DRAWING", drawing.empty() ? std::nullopt : std::optional<std::string>(drawing)}},
        folder_ / "stderr.txt");
    fs::current_path(here);
  }
  ~RunningProgram() {
    if (pid_ > 0) Stop(pid_);
    fs::remove_all(folder_);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Ends it as the window system would (SIGTERM: a request to quit) and gives its status.
  int End() {
    const int status = Stop(pid_);
    pid_ = -1;
    return status;
  }
  std::string Errors() const { return ReadWholeFile(folder_ / "stderr.txt"); }
  // Waits for it to end by itself; gives its status, or -1 when it outlasted the bound (and
  // was killed) or died of a signal.
  int WaitForEnd() {
    const auto deadline = Clock::now() + kBound;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return -1;
      }
      std::this_thread::sleep_for(20ms);
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Its resident memory in MB, or -1 when it cannot be read.
  double ResidentMegabytes() const {
    const std::string status = ReadWholeFile("/proc/" + std::to_string(pid_) + "/status");
    const auto at = status.find("VmRSS:");
    if (at == std::string::npos) return -1;
    return std::stod(status.substr(at + 6)) / 1024;
  }

 private:
  static inline int runs_ = 0;
  fs::path folder_;
  pid_t pid_ = -1;
};

// Waits until the window whose title begins with `prefix` is in the state `holds` asks for;
// fails with what it waited for and the last state seen. The rest of a test stands on what
// it waits for, so each test asserts it (ASSERT_TRUE): the first wait that fails ends the
// test there, with where it stood.
testing::AssertionResult WindowBecomes(XDisplay& display, const std::string& prefix,
                                       const std::string& what,
                                       const std::function<bool(const WindowState&)>& holds) {
  std::optional<WindowState> seen;
  const bool held = WaitUntil([&] {
    seen = display.Find(prefix);
    return seen && holds(*seen);
  });
  if (held) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "the window did not become " << what << " within "
         << std::chrono::duration_cast<std::chrono::seconds>(kBound).count() << " s; last seen: "
         << (seen ? seen->Describe() : "no window titled \"" + prefix + "...\"");
}

bool CoversTheScreen(const WindowState& s) {
  return s.full_screen && s.x == 0 && s.y == 0 && s.w == kScreenW && s.h == kScreenH;
}

// Windowed at the given size, wholly on the screen.
std::function<bool(const WindowState&)> Windowed(int w, int h) {
  return [w, h](const WindowState& s) {
    return !s.full_screen && s.w == w && s.h == h && s.x >= 0 && s.y >= 0 &&
           s.x + s.w <= kScreenW && s.y + s.h <= kScreenH;
  };
}

struct Case {
  const char* name;
  fs::path program;
  std::vector<std::string> arguments;
  std::string title;  // the whole title the window shows
  int w, h;           // windowed size; 0 x 0: the window starts full screen
  std::string note;   // the one line on standard error, or none
};

// Every case on one display: the window opens as the command line asks, and the program
// quits cleanly when asked to.
void ExpectOptionsArrive(bool window_manager) {
  XDisplay display(window_manager);
  ASSERT_EQ(display.Problem(window_manager), "");
  for (const Case& c : std::vector<Case>{
           {"slots-a full screen", SLOTS_A_PROGRAM, {"--fullscreen"}, "Slots A", 0, 0, ""},
           {"slots-b full screen, muted",
            SLOTS_B_PROGRAM,
            {"-fm"},
            "Slots B (sound off)",
            0,
            0,
            ""},
           {"slots-a scale 1, muted",
            SLOTS_A_PROGRAM,
            {"--scale", "1", "--mute"},
            "Slots A (sound off)",
            640,
            480,
            ""},
           {"slots-c scale 2", SLOTS_C_PROGRAM, {"--scale=2"}, "Slots C", 640, 480, ""},
           // Too large for the desktop: the largest 4:3 window that fits, fractional.
           window_manager
               ? Case{"slots-a scale 3",
                      SLOTS_A_PROGRAM,
                      {"--scale", "3"},
                      "Slots A",
                      1404,
                      1053,
                      "slots-a: --scale 3 (a 1920 x 1440 window) does not fit the 1920 x 1080 "
                      "desktop; opening the window at --scale 2.19 (1404 x 1053), the largest "
                      "that fits\n"}
               : Case{"slots-a scale 3",
                      SLOTS_A_PROGRAM,
                      {"--scale", "3"},
                      "Slots A",
                      1440,
                      1080,
                      "slots-a: --scale 3 (a 1920 x 1440 window) does not fit the 1920 x 1080 "
                      "desktop; opening the window at --scale 2.25 (1440 x 1080), the largest "
                      "that fits\n"},
           // Under a window manager the window's title bar takes the room of scale 2.
           window_manager
               ? Case{"slots-b scale 2",
                      SLOTS_B_PROGRAM,
                      {"--scale", "2"},
                      "Slots B",
                      1404,
                      1053,
                      "slots-b: --scale 2 (a 1440 x 1080 window) does not fit the 1920 x 1080 "
                      "desktop; opening the window at --scale 1.95 (1404 x 1053), the largest "
                      "that fits\n"}
               : Case{"slots-b scale 8",
                      SLOTS_B_PROGRAM,
                      {"--scale", "8"},
                      "Slots B",
                      1440,
                      1080,
                      "slots-b: --scale 8 (a 5760 x 4320 window) does not fit the 1920 x 1080 "
                      "desktop; opening the window at --scale 2 (1440 x 1080), the largest that "
                      "fits\n"}}) {
    SCOPED_TRACE(c.name);
    RunningProgram program(display, c.program, c.arguments);
    // The title first: it says the window is there and names its sound.
    const std::string stem = c.title.substr(0, 7);
    ASSERT_TRUE(WindowBecomes(display, stem, "titled \"" + c.title + "\"",
                              [&](const WindowState& s) { return s.title == c.title; }));
    if (c.w == 0) {
      ASSERT_TRUE(WindowBecomes(display, stem, "full screen", CoversTheScreen));
    } else {
      ASSERT_TRUE(WindowBecomes(display, stem,
                                "windowed " + std::to_string(c.w) + "x" + std::to_string(c.h),
                                Windowed(c.w, c.h)));
    }
    EXPECT_EQ(program.End(), 0) << program.Errors();
    EXPECT_EQ(program.Errors(), c.note);
  }
}

// Alt+Enter from full screen to the default window (933 x 700 for slots-a on 1920 x 1080)
// and back.
void ExpectAltEnterSwitches(bool window_manager) {
  XDisplay display(window_manager);
  ASSERT_EQ(display.Problem(window_manager), "");
  RunningProgram program(display, SLOTS_A_PROGRAM, {"--fullscreen"});
  ASSERT_TRUE(WindowBecomes(display, "Slots A", "full screen", CoversTheScreen));
  for (const bool full : {false, true, false}) {
    SCOPED_TRACE(full ? "Alt+Enter to full screen" : "Alt+Enter to the window");
    ASSERT_TRUE(display.Type("alt+Return"));
    if (full) {
      ASSERT_TRUE(WindowBecomes(display, "Slots A", "full screen", CoversTheScreen));
    } else {
      ASSERT_TRUE(WindowBecomes(display, "Slots A", "windowed 933x700", Windowed(933, 700)));
    }
  }
  EXPECT_EQ(program.End(), 0) << program.Errors();
  EXPECT_EQ(program.Errors(), "");
}

// Pixels on a grid over the middle eight tenths of a window's inside (w x h), as the X
// server has them.
std::vector<long> GridOf(XDisplay& display, Window window, int w, int h) {
  std::vector<long> grid;
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      grid.push_back(
          display.PixelOf(window, w / 10 + w * 8 / 10 * i / 4, h / 10 + h * 8 / 10 * j / 4));
    }
  }
  return grid;
}

std::string Describe(const std::vector<long>& grid) {
  std::ostringstream out;
  out << std::hex;
  for (long p : grid) out << p << ' ';
  return out.str();
}

// A window made huge and then small again shows the picture at its small size, and gives
// back what the huge one took within a second, whoever draws the picture (the renderer's
// driver, here OpenGL drawn by the processor, may keep buffers of the largest size it drew).
class HugeWindowTest : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Drawings, HugeWindowTest, ::testing::Values("renderer", "processor"));

TEST_P(HugeWindowTest, AWindowMadeHugeAndSmallAgainShowsThePictureAtItsSize) {
  if (kAddressSanitizer && std::string(GetParam()) == "renderer") {
    // The program's OpenGL, drawn by Mesa on the processor, allocates at every frame, and
    // each allocation's full stack is taken under the sanitizer (see slots_real_window_asan):
    // its first frame at 1000 x 750 does not come within the bound.
    GTEST_SKIP() << "the renderer's software OpenGL under AddressSanitizer is checked by the "
                    "plain build";
  }
  XDisplay display(false);
  ASSERT_EQ(display.Problem(false), "");
  RunningProgram program(display, SLOTS_A_PROGRAM, {"--scale", "1", "--mute"}, {}, GetParam());
  std::optional<WindowState> seen;
  ASSERT_TRUE(WaitUntil([&] { return (seen = display.Find("Slots A")).has_value(); }))
      << "no window";
  const Window window = seen->id;
  const auto resize = [&](int w, int h) {
    XMoveWindow(display.x(), window, 0, 0);
    XResizeWindow(display.x(), window, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSync(display.x(), False);
    ASSERT_TRUE(WindowBecomes(display, "Slots A", std::to_string(w) + "x" + std::to_string(h),
                              [&](const WindowState& s) { return s.w == w && s.h == h; }));
  };

  // The picture at 1000 x 750, once the opening is over and it stays the same.
  ASSERT_NO_FATAL_FAILURE(resize(1000, 750));
  std::vector<long> shown;
  std::vector<long> again;
  ASSERT_TRUE(WaitUntil([&] {
    shown = GridOf(display, window, 1000, 750);
    std::this_thread::sleep_for(4s);  // longer than the opening's pause
    again = GridOf(display, window, 1000, 750);
    return shown == again && shown[12] > 0;
  })) << "the picture did not settle: "
      << Describe(shown) << "then " << Describe(again);
  const double resident = program.ResidentMegabytes();
  ASSERT_NO_FATAL_FAILURE(resize(8000, 8000));
  // Drawn at the huge size: the 8000 x 6000 picture leaves the window's top 1000 rows black,
  // where the small picture was.
  std::vector<long> huge;
  ASSERT_TRUE(WaitUntil([&] {
    huge = GridOf(display, window, 1000, 750);
    return std::count(huge.begin(), huge.end(), 0L) == static_cast<long>(huge.size());
  })) << "not drawn at 8000 x 8000: "
      << Describe(huge);
  ASSERT_NO_FATAL_FAILURE(resize(1000, 750));
  std::vector<long> now;
  ASSERT_TRUE(WaitUntil([&] { return (now = GridOf(display, window, 1000, 750)) == shown; }))
      << "shown at 1000 x 750: " << Describe(shown) << "\nnow: " << Describe(now);
  // Within a second of the small picture showing, the huge window's memory is given back.
  std::this_thread::sleep_for(1s);
  const double after = program.ResidentMegabytes();
  if (!kAddressSanitizer) {
    EXPECT_LT(after, resident + 8) << "resident " << resident << " MB at 1000 x 750 before, "
                                   << after << " MB after the huge window";
  }
  EXPECT_EQ(program.End(), 0) << program.Errors();
}

// F1 in a program: the settings screen holds the game (the title says so), its changes of
// the look, the volume and full screen are made at once, and the next run starts with them.
TEST(WindowTest, TheSettingsScreensChangesAreKeptForTheNextRun) {
  XDisplay display(false);
  ASSERT_EQ(display.Problem(false), "");
  const fs::path config =
      fs::temp_directory_path() / ("window_test_screen_" + std::to_string(::getpid()));
  fs::remove_all(config);
  const fs::path file = config / "slots" / "settings";
  const auto titled = [](const std::string& title) {
    return [title](const WindowState& s) { return s.title == title; };
  };
  for (const auto& [program, title] :
       std::vector<std::pair<fs::path, std::string>>{{SLOTS_A_PROGRAM, "Slots A"},
                                                     {SLOTS_B_PROGRAM, "Slots B"},
                                                     {SLOTS_C_PROGRAM, "Slots C"}}) {
    SCOPED_TRACE(title);
    fs::remove_all(config);
    {
      RunningProgram running(display, program, {"--mute"}, config);
      ASSERT_TRUE(WindowBecomes(display, title, "shown", titled(title + " (sound off)")));
      ASSERT_TRUE(display.Type("F1"));
      ASSERT_TRUE(WindowBecomes(display, title, "held", titled(title + " (paused, sound off)")));
      // The look, then (past the phosphor on slots-b, the size and full screen) the volume
      // down a step, then full screen on.
      const bool b = title == "Slots B";
      ASSERT_TRUE(display.Type("Right"));
      for (int i = 0; i < (b ? 4 : 3); ++i) ASSERT_TRUE(display.Type("Down"));
      ASSERT_TRUE(display.Type("Left"));
      ASSERT_TRUE(display.Type("Up"));
      ASSERT_TRUE(display.Type("Return"));
      ASSERT_TRUE(WindowBecomes(display, title, "full screen", CoversTheScreen));
      ASSERT_TRUE(display.Type("Escape"));
      ASSERT_TRUE(WindowBecomes(display, title, "going on", titled(title + " (sound off)")));
      EXPECT_EQ(running.End(), 0) << running.Errors();
    }
    const ParsedSettings kept = ParseSettings(ReadWholeFile(file));
    EXPECT_TRUE(kept.problems.empty());
    EXPECT_EQ(kept.settings.look, "smooth");
    EXPECT_EQ(kept.settings.volume, 90);
    EXPECT_EQ(kept.settings.fullscreen, true);
    {
      RunningProgram running(display, program, {}, config);
      ASSERT_TRUE(WindowBecomes(display, title, "full screen again", CoversTheScreen));
      EXPECT_EQ(running.End(), 0) << running.Errors();
    }
  }
  fs::remove_all(config);
}

// The window is never smaller than the picture's own size: a kept size below it is raised,
// and a window made smaller from outside (no window manager holds the least size it is
// given) is raised back at once, the smaller size not kept.
TEST(WindowTest, TheWindowIsNeverSmallerThanThePicture) {
  XDisplay display(false);
  ASSERT_EQ(display.Problem(false), "");
  const fs::path config =
      fs::temp_directory_path() / ("window_test_least_" + std::to_string(::getpid()));
  fs::remove_all(config);
  fs::create_directories(config / "slots");
  const fs::path file = config / "slots" / "settings";
  std::ofstream(file) << "size = 123x600\n";
  {
    RunningProgram program(display, SLOTS_A_PROGRAM, {"--mute"}, config);
    ASSERT_TRUE(WindowBecomes(display, "Slots A", "the kept 123 x 600 raised to 640 x 600",
                              Windowed(640, 600)));
    const std::optional<WindowState> seen = display.Find("Slots A");
    ASSERT_TRUE(seen.has_value());
    XResizeWindow(display.x(), seen->id, 123, 200);
    XSync(display.x(), False);
    ASSERT_TRUE(WindowBecomes(display, "Slots A", "made 123 x 200, raised to 640 x 480",
                              Windowed(640, 480)));
    EXPECT_EQ(program.End(), 0) << program.Errors();
  }
  const ParsedSettings kept = ParseSettings(ReadWholeFile(file));
  EXPECT_EQ(kept.settings.width, 640) << "the raised size is kept in place of the one below it";
  EXPECT_EQ(kept.settings.height, 600) << "the size made from outside is not kept";
  fs::remove_all(config);
}

TEST(WindowTest, OptionsArriveAtTheWindowOnABareDisplay) { ExpectOptionsArrive(false); }

TEST(WindowTest, OptionsArriveAtTheWindowUnderAWindowManager) { ExpectOptionsArrive(true); }

TEST(WindowTest, AltEnterSwitchesFullScreenOnABareDisplay) { ExpectAltEnterSwitches(false); }

TEST(WindowTest, AltEnterSwitchesFullScreenUnderAWindowManager) { ExpectAltEnterSwitches(true); }

// On a bare display the window covers the screen by itself: leaving full screen puts it
// back where it stood, at its size.
TEST(WindowTest, LeavingFullScreenPutsTheWindowBackOnABareDisplay) {
  XDisplay display(false);
  ASSERT_EQ(display.Problem(false), "");
  RunningProgram program(display, SLOTS_C_PROGRAM, {"--scale", "2"});
  ASSERT_TRUE(WindowBecomes(display, "Slots C", "windowed 640x480", Windowed(640, 480)));
  // Moved by the player first, away from where it opened.
  ASSERT_TRUE(display.Xdotool({"search", "--name", "^Slots C$", "windowmove", "100", "120"}));
  ASSERT_TRUE(WindowBecomes(display, "Slots C", "at 100,120",
                            [](const WindowState& s) { return s.x == 100 && s.y == 120; }));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    ASSERT_TRUE(display.Type("alt+Return"));
    ASSERT_TRUE(WindowBecomes(display, "Slots C", "full screen", CoversTheScreen));
    ASSERT_TRUE(display.Type("alt+Return"));
    ASSERT_TRUE(
        WindowBecomes(display, "Slots C", "windowed 640x480 at 100,120", [](const WindowState& s) {
          return !s.full_screen && s.x == 100 && s.y == 120 && s.w == 640 && s.h == 480;
        }));
  }
  EXPECT_EQ(program.End(), 0) << program.Errors();
}

// The Pause key holds the game and says so in the title; a second press goes on. Under a
// window manager, minimising the window holds it the same way until it is back.
TEST(WindowTest, PauseAndMinimisingShowInTheTitle) {
  XDisplay display(true);
  ASSERT_EQ(display.Problem(true), "");
  RunningProgram program(display, SLOTS_A_PROGRAM, {"--mute"});
  const auto titled = [](const std::string& title) {
    return [title](const WindowState& s) { return s.title == title; };
  };
  ASSERT_TRUE(WindowBecomes(display, "Slots A", "titled \"Slots A (sound off)\"",
                            titled("Slots A (sound off)")));
  ASSERT_TRUE(display.Type("Pause"));
  ASSERT_TRUE(WindowBecomes(display, "Slots A", "titled \"Slots A (paused, sound off)\"",
                            titled("Slots A (paused, sound off)")));
  ASSERT_TRUE(display.Type("Pause"));
  ASSERT_TRUE(WindowBecomes(display, "Slots A", "titled \"Slots A (sound off)\"",
                            titled("Slots A (sound off)")));
  ASSERT_TRUE(display.Xdotool({"search", "--name", "^Slots A", "windowminimize"}));
  ASSERT_TRUE(WaitUntil([&] { return display.Title("Slots A") == "Slots A (paused, sound off)"; }))
      << "minimised, the title is \"" << display.Title("Slots A") << '"';
  ASSERT_TRUE(display.Xdotool({"search", "--name", "^Slots A", "windowactivate"}));
  ASSERT_TRUE(WindowBecomes(display, "Slots A", "titled \"Slots A (sound off)\" once back",
                            titled("Slots A (sound off)")));
  EXPECT_EQ(program.End(), 0) << program.Errors();
  EXPECT_EQ(program.Errors(), "");
}

// The X server ending under a running game: the program's own line and status 4, not
// Xlib's report.
TEST(WindowTest, TheDisplayClosingEndsTheProgramWithItsOwnLine) {
  XDisplay display(false);
  ASSERT_EQ(display.Problem(false), "");
  RunningProgram program(display, SLOTS_B_PROGRAM, {});
  ASSERT_TRUE(WindowBecomes(display, "Slots B", "shown", [](const WindowState&) { return true; }));
  display.EndServer();
  EXPECT_EQ(program.WaitForEnd(), 4) << program.Errors();
  EXPECT_EQ(program.Errors(), "slots-b: the display closed\n");
}

// The settings file, played: what the player changes is there at the next run, an option on
// the command line wins for its run, --no-settings neither reads nor writes the file, and a
// damaged file is passed over with one line.
TEST(WindowTest, SettingsAreKeptBetweenRuns) {
  XDisplay display(false);
  ASSERT_EQ(display.Problem(false), "");
  const fs::path config =
      fs::temp_directory_path() / ("window_test_settings_" + std::to_string(::getpid()));
  fs::remove_all(config);
  // Removed however the test ends.
  const std::unique_ptr<const fs::path, void (*)(const fs::path*)> removed(
      &config, [](const fs::path* folder) { fs::remove_all(*folder); });
  const fs::path file = config / "slots" / "settings";
  const auto titled = [](const std::string& title) {
    return [title](const WindowState& s) { return s.title == title; };
  };
  {
    SCOPED_TRACE("first run: sound off, full screen, then a window of 800 x 600");
    RunningProgram program(display, SLOTS_A_PROGRAM, {}, config);
    ASSERT_TRUE(WindowBecomes(display, "Slots A", "windowed 933x700", Windowed(933, 700)));
    ASSERT_TRUE(display.Type("alt+m"));
    ASSERT_TRUE(WindowBecomes(display, "Slots A", "sound off", titled("Slots A (sound off)")));
    ASSERT_TRUE(display.Xdotool({"search", "--name", "^Slots A", "windowsize", "800", "600"}));
    ASSERT_TRUE(WindowBecomes(display, "Slots A", "windowed 800x600", Windowed(800, 600)));
    ASSERT_TRUE(display.Type("alt+Return"));
    ASSERT_TRUE(WindowBecomes(display, "Slots A", "full screen", CoversTheScreen));
    EXPECT_EQ(program.End(), 0) << program.Errors();
    EXPECT_EQ(program.Errors(), "");
  }
  const ParsedSettings kept = ParseSettings(ReadWholeFile(file));
  EXPECT_TRUE(kept.problems.empty());
  EXPECT_EQ(kept.settings.mute, true);
  EXPECT_EQ(kept.settings.fullscreen, true);
  EXPECT_EQ(kept.settings.width, 800);
  EXPECT_EQ(kept.settings.height, 600);
  {
    SCOPED_TRACE("second run, slots-c: as the first left it; back to the window");
    RunningProgram program(display, SLOTS_C_PROGRAM, {}, config);
    ASSERT_TRUE(WindowBecomes(display, "Slots C", "sound off", titled("Slots C (sound off)")));
    ASSERT_TRUE(WindowBecomes(display, "Slots C", "full screen", CoversTheScreen));
    ASSERT_TRUE(display.Type("alt+Return"));
    ASSERT_TRUE(WindowBecomes(display, "Slots C", "windowed 800x600", Windowed(800, 600)));
    EXPECT_EQ(program.End(), 0) << program.Errors();
  }
  EXPECT_EQ(ParseSettings(ReadWholeFile(file)).settings.fullscreen, false);
  const std::string before = ReadWholeFile(file);
  {
    SCOPED_TRACE("--scale wins over the kept size for its run, and is not kept");
    RunningProgram program(display, SLOTS_A_PROGRAM, {"--scale", "1"}, config);
    ASSERT_TRUE(WindowBecomes(display, "Slots A", "windowed 640x480", Windowed(640, 480)));
    EXPECT_EQ(program.End(), 0) << program.Errors();
  }
  EXPECT_EQ(ReadWholeFile(file), before);
  {
    SCOPED_TRACE("--no-settings: the defaults, and Alt+M is not kept");
    RunningProgram program(display, SLOTS_A_PROGRAM, {"--no-settings"}, config);
    ASSERT_TRUE(WindowBecomes(
        display, "Slots A", "windowed 933x700 with the sound on",
        [](const WindowState& s) { return s.title == "Slots A" && Windowed(933, 700)(s); }));
    ASSERT_TRUE(display.Type("alt+m"));
    ASSERT_TRUE(WindowBecomes(display, "Slots A", "sound off", titled("Slots A (sound off)")));
    EXPECT_EQ(program.End(), 0) << program.Errors();
  }
  EXPECT_EQ(ReadWholeFile(file), before);
  {
    SCOPED_TRACE("--no-settings leaves no file where there was none");
    const fs::path empty = config / "empty";
    RunningProgram program(display, SLOTS_B_PROGRAM, {"--no-settings"}, empty);
    ASSERT_TRUE(WindowBecomes(display, "Slots B", "shown", titled("Slots B")));
    ASSERT_TRUE(display.Type("alt+m"));
    ASSERT_TRUE(WindowBecomes(display, "Slots B", "sound off", titled("Slots B (sound off)")));
    ASSERT_TRUE(display.Type("alt+Return"));
    ASSERT_TRUE(WindowBecomes(display, "Slots B", "full screen", CoversTheScreen));
    EXPECT_EQ(program.End(), 0) << program.Errors();
    EXPECT_FALSE(fs::exists(empty)) << "--no-settings wrote in " << empty;
  }
  {
    SCOPED_TRACE("a damaged line: one line, passed over; the good line still taken");
    std::ofstream(file) << "mute = loud\nfullscreen = no\n";
    RunningProgram program(display, SLOTS_A_PROGRAM, {}, config);
    ASSERT_TRUE(WindowBecomes(
        display, "Slots A", "windowed 933x700 with the sound on",
        [](const WindowState& s) { return s.title == "Slots A" && Windowed(933, 700)(s); }));
    EXPECT_EQ(program.End(), 0) << program.Errors();
    EXPECT_EQ(program.Errors(), "slots-a: settings file " + file.string() +
                                    ": line 1: mute must be yes or no, not 'loud'; passed "
                                    "over\n");
  }
}

}  // namespace
}  // namespace slots
