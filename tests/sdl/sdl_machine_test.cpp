// The real SDL2 machine, run without a display or a sound card: offscreen video and the
// dummy audio driver (which consumes samples at the real rate).

#include "platform/sdl/sdl_machine.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/draw_cost.h"
#include "tests/sdl/headless.h"
#include "tests/sdl/sanitizer.h"
#include "tests/sdl/scanline_bands.h"
#include "tests/sdl/sdl_machine_seam.h"

namespace slots {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times this thread gave up the processor of its own accord: slept or waited.
long VoluntaryContextSwitches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

void PushKeyDown(SDL_Scancode code, Uint16 modifiers = KMOD_NONE, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = code;
  event.key.keysym.sym = SDL_GetKeyFromScancode(code);
  event.key.keysym.mod = modifiers;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushText(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushEventOfType(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class SdlMachineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL turns an interrupt into a quit request only where it is not ignored.
    std::signal(SIGINT, SIG_DFL);
    UseHeadlessSdl();
  }
  void SetUp() override {
    machine_ = std::make_unique<SdlMachine>("Slots test");
    machine_->OpenScreen(ProfileId::A);
  }
  std::vector<std::string> DrainKeys() {
    std::vector<std::string> keys;
    for (std::string key = machine_->PollKey(); !key.empty(); key = machine_->PollKey()) {
      keys.push_back(key);
    }
    return keys;
  }

  std::unique_ptr<SdlMachine> machine_;
};

std::string Scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

// One key stroke as SDL reports it: a key-down event, then the text it typed, if any.
struct Stroke {
  SDL_Scancode code;
  Uint16 modifiers;
  const char* text;
  std::string expected;
};

TEST_F(SdlMachineTest, KeysArriveInOrderAsCharactersOrScanCodes) {
  const std::vector<Stroke> strokes = {
      {SDL_SCANCODE_A, KMOD_NONE, "a", "a"},
      {SDL_SCANCODE_A, KMOD_LSHIFT, "A", "A"},
      {SDL_SCANCODE_Q, KMOD_CAPS, "Q", "Q"},
      {SDL_SCANCODE_S, KMOD_NONE, "s", "s"},
      {SDL_SCANCODE_RETURN, KMOD_NONE, nullptr, "\r"},
      {SDL_SCANCODE_KP_ENTER, KMOD_NONE, nullptr, "\r"},
      {SDL_SCANCODE_SPACE, KMOD_NONE, " ", " "},
      {SDL_SCANCODE_ESCAPE, KMOD_NONE, nullptr, "\x1b"},
      {SDL_SCANCODE_BACKSPACE, KMOD_NONE, nullptr, "\b"},
      {SDL_SCANCODE_TAB, KMOD_NONE, nullptr, "\t"},
      {SDL_SCANCODE_1, KMOD_NONE, "1", "1"},
      {SDL_SCANCODE_UP, KMOD_NONE, nullptr, Scan(72)},
      {SDL_SCANCODE_DOWN, KMOD_NONE, nullptr, Scan(80)},
      {SDL_SCANCODE_LEFT, KMOD_NONE, nullptr, Scan(75)},
      {SDL_SCANCODE_RIGHT, KMOD_NONE, nullptr, Scan(77)},
      {SDL_SCANCODE_HOME, KMOD_NONE, nullptr, Scan(71)},
      {SDL_SCANCODE_PAGEDOWN, KMOD_NONE, nullptr, Scan(81)},
      {SDL_SCANCODE_F5, KMOD_NONE, nullptr, Scan(63)},
      {SDL_SCANCODE_F10, KMOD_NONE, nullptr, Scan(68)},
      {SDL_SCANCODE_DELETE, KMOD_NONE, nullptr, Scan(83)},
      // The keypad moves with Num Lock off and types digits with it on.
      {SDL_SCANCODE_KP_8, KMOD_NONE, nullptr, Scan(72)},
      {SDL_SCANCODE_KP_8, KMOD_NUM, "8", "8"},
      // Text beyond ASCII comes as its code page 437 character.
      {SDL_SCANCODE_APOSTROPHE, KMOD_NONE, "\xC3\xA9", "\x82"},  // e acute
      {SDL_SCANCODE_3, KMOD_LSHIFT, "\xC2\xA3", "\x9C"},         // pound sign
  };
  // Read in groups of ten: the keyboard buffer holds 15 keys.
  std::vector<std::string> expected;
  std::vector<std::string> read;
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    PushKeyDown(strokes[i].code, strokes[i].modifiers);
    if (strokes[i].text != nullptr) PushText(strokes[i].text);
    expected.push_back(strokes[i].expected);
    if (i % 10 == 9 || i + 1 == strokes.size()) {
      for (auto& key : DrainKeys()) read.push_back(std::move(key));
    }
  }
  EXPECT_EQ(read, expected);
  EXPECT_EQ(machine_->PollKey(), "");
}

TEST_F(SdlMachineTest, HeldKeysRepeat) {
  PushKeyDown(SDL_SCANCODE_SPACE);
  PushText(" ");
  for (int i = 0; i < 3; ++i) {
    PushKeyDown(SDL_SCANCODE_SPACE, KMOD_NONE, true);
    PushText(" ");
    PushKeyDown(SDL_SCANCODE_DOWN, KMOD_NONE, true);
  }
  EXPECT_EQ(DrainKeys(),
            (std::vector<std::string>{" ", " ", Scan(80), " ", Scan(80), " ", Scan(80)}));
}

TEST_F(SdlMachineTest, AltEnterTogglesFullScreenAndIsNotAKey) {
  const bool windowed = Seen(*machine_).fullscreen();
  PushKeyDown(SDL_SCANCODE_RETURN, KMOD_LALT);
  PushKeyDown(SDL_SCANCODE_RETURN, KMOD_LALT, true);  // held: no second toggle
  PushKeyDown(SDL_SCANCODE_X);
  PushText("x");
  EXPECT_EQ(DrainKeys(), std::vector<std::string>{"x"});
  EXPECT_NE(Seen(*machine_).fullscreen(), windowed);

  PushKeyDown(SDL_SCANCODE_KP_ENTER, KMOD_RALT);
  EXPECT_EQ(machine_->PollKey(), "");
  EXPECT_EQ(Seen(*machine_).fullscreen(), windowed);
}

TEST_F(SdlMachineTest, KeysPressedDuringAPauseWaitForTheGame) {
  PushKeyDown(SDL_SCANCODE_C);
  PushText("c");
  PushKeyDown(SDL_SCANCODE_UP);
  machine_->Pause(0.1);
  EXPECT_EQ(machine_->WaitKey(), "c");
  EXPECT_EQ(machine_->WaitKey(), Scan(72));
}

TEST_F(SdlMachineTest, WaitKeySleepsUntilAKeyArrives) {
  std::thread typist([] {
    std::this_thread::sleep_for(150ms);
    PushKeyDown(SDL_SCANCODE_N);
    PushText("n");
  });
  const auto start = Clock::now();
  const std::string key = machine_->WaitKey();
  const double waited = SecondsSince(start);
  typist.join();
  EXPECT_EQ(key, "n");
  EXPECT_GE(waited, 0.1);
}

TEST_F(SdlMachineTest, APollingLoopSleepsToTheNextFrame) {
  // Polling and nothing else, as AUTOMODE with no coins does until S: one pass a frame,
  // asleep in between, not a core spinning.
  const auto frame = machine_->frame_interval();
  machine_->PollKey();
  const auto start = Clock::now();
  const std::clock_t cpu_start = std::clock();
  for (int i = 0; i < 200; ++i) ASSERT_EQ(machine_->PollKey(), "");
  const auto wall = Clock::now() - start;
  const double cpu = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  EXPECT_GE(wall, 150 * frame);
  // Asleep: the process's CPU time (which load on the machine does not raise) is a small
  // part of the time the loop took.
  EXPECT_LT(cpu, 0.25 * std::chrono::duration<double>(wall).count());

  // A key waiting is taken by the first poll, which does not sleep; nor does a poll after
  // a key wait (however short), a pause or drawing that took longer than a frame.
  const std::uint64_t held = machine_->polls_held();
  PushKeyDown(SDL_SCANCODE_S);
  PushText("s");
  EXPECT_EQ(machine_->PollKey(), "s");
  PushKeyDown(SDL_SCANCODE_T);
  PushText("t");
  EXPECT_EQ(machine_->WaitKey(), "t");
  EXPECT_EQ(machine_->PollKey(), "");
  machine_->Pause(0.1);
  EXPECT_EQ(machine_->PollKey(), "");
  machine_->screen().SetViewport(0, 0, 199, 199, 1);  // 20 ms of drawing
  EXPECT_EQ(machine_->PollKey(), "");
  EXPECT_EQ(machine_->polls_held(), held);
}

TEST_F(SdlMachineTest, RepaintingTheSamePixelsShowsNoNewFrame) {
  // A loop reprinting the same counters every frame costs no rendering.
  Screen& screen = machine_->screen();
  screen.SetViewport(0, 0, 9, 9, 2);  // small fills: no wait for the drawing clock
  machine_->Present();
  const std::uint64_t frames = Seen(*machine_).frames_presented();
  screen.SetViewport(0, 0, 9, 9, 2);
  machine_->Present();
  EXPECT_EQ(Seen(*machine_).frames_presented(), frames);
  screen.SetViewport(0, 0, 9, 9, 3);
  machine_->Present();
  EXPECT_EQ(Seen(*machine_).frames_presented(), frames + 1);
}

TEST_F(SdlMachineTest, QuitEndsAKeyWait) {
  PushEventOfType(SDL_QUIT);
  EXPECT_THROW(machine_->WaitKey(), QuitRequested);
}

TEST_F(SdlMachineTest, InterruptFromTheTerminalEndsAKeyWait) {
  std::raise(SIGINT);
  EXPECT_THROW(machine_->WaitKey(), QuitRequested);
}

TEST_F(SdlMachineTest, WindowCloseEndsAPause) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  EXPECT_THROW(machine_->Pause(1), QuitRequested);
}

TEST_F(SdlMachineTest, PauseWaitsWholeTicks) {
  // Pause(0) takes the events and shows what is due, and never sleeps: the thread gives up
  // the processor of its own accord (a sleep, a wait) fewer times than there are calls. A
  // busy machine takes the processor away only involuntarily, and does not count here.
  const long voluntary = VoluntaryContextSwitches();
  for (int i = 0; i < 10; ++i) machine_->Pause(0);
  EXPECT_LT(VoluntaryContextSwitches() - voluntary, 10) << "Pause(0) must return at once";

  // 0.2 s is 4 ticks: the machine's tick counter changes at least 4 times, and the pause
  // ends as it changes for the 4th time (tests/tick_clock_test.cpp); how late it wakes on
  // a busy machine is no matter for a test.
  for (int i = 0; i < 3; ++i) {
    const std::int64_t before = machine_->ticks();
    machine_->Pause(0.2);
    EXPECT_GE(machine_->ticks() - before, 4);
  }
}

TEST_F(SdlMachineTest, FullToneQueueMakesPlayToneWaitInsteadOfDropping) {
  ASSERT_TRUE(machine_->has_audio()) << "the dummy audio driver should always open";
  const std::uint64_t taken = Seen(*machine_).tones_taken();
  constexpr double kTicks = 0.5;
  constexpr double kToneSeconds = kTicks / kTicksPerSecond;
  const auto start = Clock::now();
  for (int i = 0; i < 40; ++i) machine_->PlayTone(500 + 10 * i, kTicks);
  // 32 wait and one sounds: the 40th tone got in only after about 7 had played (a bound
  // with room for the audio driver running a little ahead of the clock).
  EXPECT_GE(SecondsSince(start), 4 * kToneSeconds);
  EXPECT_LE(Seen(*machine_).waiting_tones(), ToneQueue::kCapacity);
  // Every tone reaches the synthesiser.
  while (Seen(*machine_).waiting_tones() > 0 && SecondsSince(start) < 10) machine_->Pause(0.05);
  ASSERT_EQ(Seen(*machine_).waiting_tones(), 0u) << "the queue did not drain in 10 s";
  EXPECT_EQ(Seen(*machine_).tones_taken() - taken, 40u);

  // The end of the program drops what waits.
  for (int i = 0; i < 5; ++i) machine_->PlayTone(440, 18);
  EXPECT_GE(Seen(*machine_).waiting_tones(), 3u);
  machine_->ShutDown();
  EXPECT_EQ(Seen(*machine_).waiting_tones(), 0u);
}

TEST_F(SdlMachineTest, DrawingIsPacedAndIdleTimeIsNotSavedUp) {
  Screen& screen = machine_->screen();
  const std::uint64_t whole = static_cast<std::uint64_t>(screen.width()) * screen.height();
  const double cost =
      std::chrono::duration<double>(DrawingTime(Screen::PaintKind::Block, whole)).count();
  // Time spent neither drawing nor waiting in the machine buys no drawing.
  std::this_thread::sleep_for(300ms);
  const std::uint64_t frames_before = Seen(*machine_).frames_presented();
  const auto start = Clock::now();
  for (int i = 0; i < 4; ++i) screen.SetViewport(0, 0, screen.width() - 1, screen.height() - 1, i);
  const double drawing = SecondsSince(start);
  EXPECT_GE(drawing, 4 * cost - 0.025);
  // Each of the four pictures was on screen while the next was being painted.
  EXPECT_GE(Seen(*machine_).frames_presented() - frames_before, 3u);

  // Small fills paced at a few milliseconds each reach the screen at about display rate.
  const std::uint64_t frames_mid = Seen(*machine_).frames_presented();
  const auto begin = Clock::now();
  for (int i = 0; i < 40; ++i) screen.SetViewport(0, 0, 199, 99, i);  // 10 ms each
  const double painting = SecondsSince(begin);
  const std::uint64_t frames = Seen(*machine_).frames_presented() - frames_mid;
  EXPECT_GE(painting, 40 * 20000 * 0.5e-6 - 0.025);
  EXPECT_GE(frames, 5u);
  EXPECT_LE(frames, static_cast<std::uint64_t>(painting * 60 * 1.5) + 2) << "frames not paced";
}

// What the window shows, read back from the renderer, or from the window's own pixels when
// the processor draws.
struct Shown {
  int w = 0;
  int h = 0;
  std::vector<Uint32> pixels;
  Uint32 At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF; }
};

Shown ReadWindow(SDL_Window* window) {
  Shown shown;
  if (SDL_Renderer* renderer = SDL_GetRenderer(window); renderer != nullptr) {
    EXPECT_EQ(SDL_GetRendererOutputSize(renderer, &shown.w, &shown.h), 0);
    shown.pixels.resize(static_cast<std::size_t>(shown.w) * shown.h);
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.pixels.data(),
                                   shown.w * 4),
              0)
        << SDL_GetError();
    return shown;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) {
    ADD_FAILURE() << "no renderer and no window surface: " << SDL_GetError();
    return shown;
  }
  shown.w = surface->w;
  shown.h = surface->h;
  shown.pixels.resize(static_cast<std::size_t>(shown.w) * shown.h);
  EXPECT_EQ(
      SDL_ConvertPixels(shown.w, shown.h, surface->format->format, surface->pixels, surface->pitch,
                        SDL_PIXELFORMAT_ARGB8888, shown.pixels.data(), shown.w * 4),
      0)
      << SDL_GetError();
  return shown;
}

// A screen of every colour of its profile, in a pattern that changes along both axes.
void PaintPattern(Screen& screen) {
  const int colours = screen.profile().colours;
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      screen.PlotPoint(x, y, (x * 7 + y * 3 + (x / 5) * (y / 3)) % colours);
    }
  }
}

// The machine's window (SDL numbers windows from 1; a new machine's may be a later one).
SDL_Window* TheWindow() {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 64 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  return window;
}

// The pattern on a screen of `profile`, shown in a window of `w` x `h`, as the window has it.
Shown ShowPatternIn(SdlMachine& machine, ProfileId profile, int w, int h) {
  machine.OpenScreen(profile);
  PaintPattern(machine.screen());
  SDL_Window* window = TheWindow();
  if (window == nullptr) {
    ADD_FAILURE() << "the machine has no window";
    return {};
  }
  SDL_SetWindowSize(window, w, h);
  machine.PollKey();  // takes the resize
  machine.Present();
  return ReadWindow(window);
}

std::uint64_t Fingerprint(const Shown& shown) {
  std::uint64_t h = 1469598103934665603ull;
  for (Uint32 p : shown.pixels) h = (h ^ (p & 0xFFFFFF)) * 1099511628211ull;
  return h;
}

std::string NameOf(PictureDrawing drawing) {
  return drawing == PictureDrawing::Renderer ? "Renderer" : "Processor";
}

// The picture tests run with each way of drawing: the renderer (as on a graphics card) and
// the processor (as it draws for a software renderer).
class SdlPictureTest : public SdlMachineTest, public ::testing::WithParamInterface<PictureDrawing> {
 protected:
  void SetUp() override {
    UseHeadlessSdl();
    Open({});
  }
  // A new machine with `options`, drawn the test's way.
  void Open(SdlOptions options, ProfileId profile = ProfileId::A) {
    options.drawing = GetParam();
    machine_.reset();
    machine_ = std::make_unique<SdlMachine>("Slots test", std::move(options));
    machine_->OpenScreen(profile);
    window_ = TheWindow();
    ASSERT_NE(window_, nullptr);
    ASSERT_EQ(Seen(*machine_).drawn_by_processor(), GetParam() == PictureDrawing::Processor);
  }
  Shown ShowIn(int window_w, int window_h) {
    SDL_SetWindowSize(window_, window_w, window_h);
    machine_->PollKey();  // takes the resize
    machine_->Present();
    return ReadWindow(window_);
  }
  void FillScreen(int colour) {
    Screen& screen = machine_->screen();
    screen.SetViewport(0, 0, screen.width() - 1, screen.height() - 1, colour);
  }

  SDL_Window* window_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Drawings, SdlPictureTest,
                         ::testing::Values(PictureDrawing::Renderer, PictureDrawing::Processor),
                         [](const auto& info) { return NameOf(info.param); });

TEST_P(SdlPictureTest, PictureIsFourByThreeAndLetterboxed) {
  FillScreen(1);  // blue
  // A wide window: a 667 x 500 picture in the middle, black bars left and right.
  const Shown wide = ShowIn(1000, 500);
  ASSERT_EQ(wide.w, 1000);
  ASSERT_EQ(wide.h, 500);
  for (const auto& [x, y, colour] :
       std::vector<std::tuple<int, int, Uint32>>{{0, 250, 0x000000},
                                                 {165, 250, 0x000000},
                                                 {167, 0, 0x0000AA},
                                                 {500, 250, 0x0000AA},
                                                 {831, 499, 0x0000AA},
                                                 {834, 250, 0x000000},
                                                 {999, 250, 0x000000}}) {
    EXPECT_EQ(wide.At(x, y), colour) << "at " << x << "," << y;
  }
  // A tall window: a 700 x 525 picture, bars above and below.
  const Shown tall = ShowIn(700, 1000);
  ASSERT_EQ(tall.w, 700);
  ASSERT_EQ(tall.h, 1000);
  for (const auto& [x, y, colour] :
       std::vector<std::tuple<int, int, Uint32>>{{350, 0, 0x000000},
                                                 {350, 235, 0x000000},
                                                 {0, 238, 0x0000AA},
                                                 {699, 760, 0x0000AA},
                                                 {350, 763, 0x000000},
                                                 {350, 999, 0x000000}}) {
    EXPECT_EQ(tall.At(x, y), colour) << "at " << x << "," << y;
  }
}

TEST_P(SdlPictureTest, ColoursFollowTheProfile) {
  struct Case {
    ProfileId profile;
    int palette;
    int colour;
    Uint32 shown;
  };
  for (const Case& c : std::vector<Case>{{ProfileId::A, 1, 1, 0x0000AA},
                                         {ProfileId::A, 1, 6, 0xAA5500},
                                         {ProfileId::A, 1, 14, 0xFFFF55},
                                         {ProfileId::C, 1, 1, 0x55FFFF},
                                         {ProfileId::C, 1, 2, 0xFF55FF},
                                         {ProfileId::C, 1, 3, 0xFFFFFF},
                                         {ProfileId::C, 0, 1, 0x00AA00},
                                         {ProfileId::C, 0, 3, 0xAA5500}}) {
    machine_->OpenScreen(c.profile);
    if (c.profile == ProfileId::C) machine_->screen().SelectPalette(c.palette);
    FillScreen(c.colour);
    const Shown shown = ShowIn(800, 600);
    EXPECT_EQ(shown.At(400, 300), c.shown) << "colour " << c.colour << " palette " << c.palette;
  }
  // The monochrome screen: lit and dark differ, and dark is not the black of the bars.
  machine_->OpenScreen(ProfileId::B);
  FillScreen(1);
  const Uint32 lit = ShowIn(800, 600).At(400, 300);
  FillScreen(0);
  const Uint32 dark = ShowIn(800, 600).At(400, 300);
  EXPECT_NE(lit, dark);
  EXPECT_GT(lit & 0xFF00, dark & 0xFF00);
}

TEST_P(SdlPictureTest, ScalingIsSharp) {
  // An edge between black and white blurs over at most one shown pixel, however far the
  // small screen is blown up.
  machine_->OpenScreen(ProfileId::C);
  Screen& screen = machine_->screen();
  screen.SetViewport(160, 0, 319, 199, 3);
  screen.SetViewport(0, 100, 319, 199, 3);
  const Shown shown = ShowIn(1067, 800);
  int blended_columns = 0;
  int blended_rows = 0;
  for (int x = 0; x < shown.w; ++x) {
    const Uint32 c = shown.At(x, 50);
    blended_columns += c != 0x000000 && c != 0xFFFFFF;
  }
  for (int y = 0; y < shown.h; ++y) {
    const Uint32 c = shown.At(100, y);
    blended_rows += c != 0x000000 && c != 0xFFFFFF;
  }
  EXPECT_LE(blended_columns, 1);
  EXPECT_LE(blended_rows, 1);
  EXPECT_EQ(shown.At(10, 50), 0x000000u);
  EXPECT_EQ(shown.At(1000, 50), 0xFFFFFFu);
  EXPECT_EQ(shown.At(100, 790), 0xFFFFFFu);
}

// The renderer's sharp picture is the one it showed before the looks came: fingerprints of
// what it drew then, for a pattern of every colour at whole and fractional sizes.
TEST_F(SdlMachineTest, RenderersSharpPictureIsThePictureAsItWas) {
  SdlOptions options;
  options.drawing = PictureDrawing::Renderer;
  machine_.reset();
  machine_ = std::make_unique<SdlMachine>("Slots test", options);
  struct Case {
    ProfileId profile;
    int w, h;
    std::uint64_t fingerprint;
  };
  for (const Case& c : std::vector<Case>{{ProfileId::A, 1000, 750, 0x9a0836966135b253},
                                         {ProfileId::A, 1280, 960, 0x6fb8e3e877ed46f3},
                                         {ProfileId::B, 1440, 1080, 0xed61ae94918d1f83},
                                         {ProfileId::C, 1067, 800, 0x2b053d32e7ae2ddf},
                                         {ProfileId::C, 700, 500, 0x8f86e88b08a8fa71}}) {
    EXPECT_EQ(Fingerprint(ShowPatternIn(*machine_, c.profile, c.w, c.h)), c.fingerprint)
        << "profile " << static_cast<int>(c.profile) << " in " << c.w << " x " << c.h;
  }
}

// Each look changes the picture only: the game's screen stays as it was, and the sharp
// look, the smooth one and the scanlines differ where they should.
TEST_P(SdlPictureTest, LooksChangeOnlyTheShownPicture) {
  struct Case {
    const char* name;
    ProfileId profile;
    int w, h;
    bool bands;  // one band a line of the screen; else faint or none
  };
  // The picture is the window's 4:3 size: 2.4 to 4.1 rows a line; 1.8 and 2.06 at 1.5x.
  for (const Case& c : std::vector<Case>{{"slots-c at 2x", ProfileId::C, 640, 480, true},
                                         {"slots-c at 3x", ProfileId::C, 960, 720, true},
                                         {"slots-a at 2x", ProfileId::A, 1280, 960, true},
                                         {"slots-a at 3x", ProfileId::A, 1920, 1440, true},
                                         {"slots-c at 1.5x", ProfileId::C, 480, 360, false},
                                         {"slots-a at 1.5x", ProfileId::A, 960, 720, false}}) {
    SCOPED_TRACE(c.name);
    SdlOptions options;
    options.look.Give(Look::Scanlines);
    Open(options, c.profile);
    Screen& screen = machine_->screen();
    screen.SetViewport(0, 0, screen.width() - 1, screen.height() - 1,
                       c.profile == ProfileId::A ? 15 : 3);  // white
    const std::vector<std::uint8_t> before = screen.pixels();
    const Shown lines = ShowIn(c.w, c.h);
    ASSERT_EQ(lines.h, c.h);
    EXPECT_EQ(screen.pixels(), before);
    // Each row keeps the same part of the light across the picture; down a column, a dark
    // band for each line of the screen, or (at 1.5x) a light all but even.
    std::vector<int> column;
    for (int y = 0; y < c.h; ++y) {
      const int light = static_cast<int>(lines.At(0, y) & 0xFF);
      for (const int x : {c.w / 3, c.w - 1}) {
        ASSERT_EQ(static_cast<int>(lines.At(x, y) & 0xFF), light) << "row " << y << " column " << x;
      }
      column.push_back(light);
    }
    const int darkest = *std::min_element(column.begin(), column.end());
    const int lightest = *std::max_element(column.begin(), column.end());
    if (c.bands) {
      EXPECT_NEAR(Bands(column), screen.height(), 3);
      EXPECT_GE(lightest, 240);
      EXPECT_LE(darkest, 180);
    } else {
      EXPECT_GE(darkest, 240);
    }
  }
  // The smooth look blends an edge over more than the sharp look's one pixel.
  Open({}, ProfileId::C);
  Screen& screen = machine_->screen();
  screen.SetViewport(160, 0, 319, 199, 3);
  const std::vector<std::uint8_t> before = screen.pixels();
  const auto blended = [](const Shown& shown) {
    int count = 0;
    for (int x = 0; x < shown.w; ++x) {
      const Uint32 c = shown.At(x, 300);
      count += c != 0x000000 && c != 0xFFFFFF;
    }
    return count;
  };
  EXPECT_LE(blended(ShowIn(1280, 960)), 1);
  SdlOptions smooth;
  smooth.look.Give(Look::Smooth);
  Open(smooth, ProfileId::C);
  machine_->screen().SetViewport(160, 0, 319, 199, 3);
  EXPECT_GE(blended(ShowIn(1280, 960)), 2);
  EXPECT_EQ(machine_->screen().pixels(), before);
}

TEST_P(SdlPictureTest, PhosphorColoursTheMonochromeScreenOnly) {
  struct Case {
    Phosphor phosphor;
    Uint32 lit;
  };
  for (const Case& c : std::vector<Case>{
           {Phosphor::Amber, 0xFFB400}, {Phosphor::Green, 0x33FF66}, {Phosphor::White, 0xE8EEFF}}) {
    SdlOptions options;
    options.phosphor.Give(c.phosphor);
    Open(options, ProfileId::B);
    FillScreen(1);
    const std::vector<std::uint8_t> screen = machine_->screen().pixels();
    EXPECT_EQ(ShowIn(800, 600).At(400, 300), c.lit) << NameOf(c.phosphor);
    EXPECT_EQ(machine_->screen().pixels(), screen);
    // The colour screens keep their colours.
    machine_->OpenScreen(ProfileId::A);
    FillScreen(14);
    EXPECT_EQ(ShowIn(800, 600).At(400, 300), 0xFFFF55u) << NameOf(c.phosphor);
  }
}

TEST_P(SdlPictureTest, AltLShowsTheNextLookAndIsNotAKey) {
  machine_->OpenScreen(ProfileId::C);
  PaintPattern(machine_->screen());
  const std::uint64_t sharp = Fingerprint(ShowIn(960, 720));
  std::vector<std::uint64_t> seen;
  for (const Look look : {Look::Smooth, Look::Scanlines, Look::Sharp}) {
    PushKeyDown(SDL_SCANCODE_L, KMOD_LALT);
    PushText("l");
    PushKeyDown(SDL_SCANCODE_L, KMOD_LALT, true);  // held: no second change
    EXPECT_EQ(DrainKeys(), std::vector<std::string>{});
    EXPECT_EQ(Seen(*machine_).look(), look);
    machine_->Pause(0);  // shows what is due; nothing on the screen changed
    seen.push_back(Fingerprint(ReadWindow(window_)));
  }
  EXPECT_NE(seen[0], sharp);
  EXPECT_NE(seen[1], sharp);
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_EQ(seen[2], sharp);
}

// The processor draws, in each look, the picture the renderer draws: the same pixels but for
// rounding in the filter's blends.
TEST_F(SdlMachineTest, ProcessorDrawsTheRenderersPicture) {
  struct Case {
    ProfileId profile;
    int w, h;
  };
  for (const Look look : {Look::Sharp, Look::Smooth, Look::Scanlines}) {
    for (const Case& c : std::vector<Case>{
             {ProfileId::A, 1000, 750}, {ProfileId::B, 900, 700}, {ProfileId::C, 1067, 800}}) {
      SCOPED_TRACE(std::string(NameOf(look)) + " " + std::to_string(c.w) + " x " +
                   std::to_string(c.h) + " profile " + std::to_string(static_cast<int>(c.profile)));
      std::vector<Shown> drawn;
      for (const PictureDrawing drawing : {PictureDrawing::Renderer, PictureDrawing::Processor}) {
        SdlOptions options;
        options.look.Give(look);
        options.drawing = drawing;
        machine_.reset();
        machine_ = std::make_unique<SdlMachine>("Slots test", options);
        drawn.push_back(ShowPatternIn(*machine_, c.profile, c.w, c.h));
      }
      ASSERT_EQ(drawn[0].pixels.size(), drawn[1].pixels.size());
      // The worst channel's difference, and where.
      int worst = 0;
      std::size_t at = 0;
      for (std::size_t i = 0; i < drawn[0].pixels.size(); ++i) {
        for (int shift : {0, 8, 16}) {
          const int a = static_cast<int>((drawn[0].pixels[i] >> shift) & 0xFF);
          const int b = static_cast<int>((drawn[1].pixels[i] >> shift) & 0xFF);
          if (std::abs(a - b) > worst) {
            worst = std::abs(a - b);
            at = i;
          }
        }
      }
      EXPECT_LE(worst, 8) << "at " << at % drawn[0].w << "," << at / drawn[0].w << ": renderer "
                          << std::hex << drawn[0].pixels[at] << ", processor "
                          << drawn[1].pixels[at];
    }
  }
}

// The processor sends only the part of the window that the changed pixels of the screen
// reach; the renderer, on a graphics card, draws the whole window each frame.
TEST_P(SdlPictureTest, ProcessorSendsOnlyWhatChanged) {
  FillScreen(2);
  ShowIn(1024, 768);
  const std::uint64_t sent = Seen(*machine_).pixels_sent();
  machine_->screen().PlotPoint(100, 100, 4);
  machine_->Present();
  const std::uint64_t row = Seen(*machine_).pixels_sent() - sent;
  if (GetParam() == PictureDrawing::Renderer) {
    EXPECT_EQ(row, 1024u * 768u);
  } else {
    // One pixel of 640 x 350 is at most 4 x 4 pixels of a 1024 x 768 picture (with the
    // blends at its edges).
    EXPECT_GT(row, 0u);
    EXPECT_LE(row, 4u * 4u);
  }
  // Whatever was sent, the window shows the screen.
  EXPECT_EQ(ReadWindow(window_).At(100 * 1024 / 640, 100 * 768 / 350 + 1), 0xAA0000u);
}

// Frames that send only what changed add up to the picture drawn whole, in every look, at
// a fractional scale where the changed pixels' edges blend with their neighbours.
TEST_P(SdlPictureTest, ChangedPartsAddUpToTheWholePicture) {
  for (const Look look : {Look::Sharp, Look::Smooth, Look::Scanlines}) {
    SCOPED_TRACE(NameOf(look));
    SdlOptions options;
    options.look.Give(look);
    Open(options, ProfileId::A);
    PaintPattern(machine_->screen());
    ShowIn(1067, 800);
    Screen& screen = machine_->screen();
    unsigned seed = 7;
    for (int i = 0; i < 40; ++i) {
      seed = seed * 1103515245u + 12345u;
      const int x = static_cast<int>(seed >> 8) % 630;
      const int y = static_cast<int>(seed >> 4) % 340;
      screen.FillBox(x, y, x + 1 + i % 9, y + i % 7, i % 16);
      screen.PlotPoint((x * 3) % 640, (y * 5) % 350, (i + 3) % 16);
      machine_->Present();
    }
    const std::uint64_t in_parts = Fingerprint(ReadWindow(window_));
    // Three looks on: the same look again, drawn whole.
    for (int i = 0; i < 3; ++i) {
      PushKeyDown(SDL_SCANCODE_L, KMOD_LALT);
      machine_->PollKey();
      machine_->Present();
    }
    ASSERT_EQ(Seen(*machine_).look(), look);
    EXPECT_EQ(in_parts, Fingerprint(ReadWindow(window_)));
  }
}

// A window uncovered shows its picture again at once, the screen unchanged.
TEST_P(SdlPictureTest, AnExposedWindowIsShownAgain) {
  FillScreen(5);
  ShowIn(900, 675);
  const std::uint64_t frames = Seen(*machine_).frames_presented();
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  ASSERT_EQ(SDL_PushEvent(&exposed), 1);
  machine_->PollKey();  // takes the exposure
  machine_->Present();
  EXPECT_EQ(Seen(*machine_).frames_presented(), frames + 1);
  EXPECT_EQ(ReadWindow(window_).At(450, 337), 0xAA00AAu);
}

TEST_P(SdlPictureTest, IntermediatePictureIsCappedAndShrinksWithTheWindow) {
  FillScreen(1);
  Screen& screen = machine_->screen();
  const bool renderer = GetParam() == PictureDrawing::Renderer;
  // A huge window: the sharp scaling's intermediate picture stays a few times the screen;
  // the processor has none.
  const Shown huge = ShowIn(4000, 3000);
  ASSERT_EQ(huge.w, 4000);
  EXPECT_EQ(huge.At(2000, 1500), 0x0000AAu);
  if (renderer) {
    EXPECT_GT(Seen(*machine_).scaled_width(), screen.width());
    EXPECT_LE(Seen(*machine_).scaled_width(), 2048);
    EXPECT_LE(Seen(*machine_).scaled_height(), 4 * screen.height());
  } else {
    EXPECT_EQ(Seen(*machine_).scaled_width(), 0);
  }
  // Back to a small window: the intermediate picture is made again at that window's size.
  const Shown small = ShowIn(800, 600);
  EXPECT_EQ(small.At(400, 300), 0x0000AAu);
  EXPECT_EQ(Seen(*machine_).scaled_width(), renderer ? 2 * screen.width() : 0);
  EXPECT_EQ(Seen(*machine_).scaled_height(), renderer ? 2 * screen.height() : 0);
}

// The process's resident memory, in MB.
double ResidentMegabytes() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

TEST_P(SdlPictureTest, AResizedWindowIsRedrawnAtOnce) {
  FillScreen(2);
  machine_->screen().SetViewport(600, 300, 639, 349, 4);  // the bottom right corner red
  ShowIn(800, 600);
  const double before = ResidentMegabytes();
  // A huge window and back: each frame after a resize is drawn at the new size, and what the
  // huge window took is given back with it.
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{8000, 8000}, {1000, 750}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const std::uint64_t frames = Seen(*machine_).frames_presented();
    SDL_SetWindowSize(window_, w, h);
    machine_->Pause(0);  // takes the resize and shows what is due; nothing on the screen changed
    EXPECT_EQ(Seen(*machine_).frames_presented(), frames + 1);
    const Shown shown = ReadWindow(window_);
    ASSERT_EQ(shown.w, w);
    ASSERT_EQ(shown.h, h);
    const int top = (h - w * 3 / 4) / 2;
    EXPECT_EQ(shown.At(w / 2, top + 5), 0x00AA00u);
    EXPECT_EQ(shown.At(w - 3, top + w * 3 / 4 - 3), 0xAA0000u);
    EXPECT_EQ(shown.At(w * 90 / 100, top + w * 3 / 4 * 80 / 100), 0x00AA00u);
  }
  if (!kAddressSanitizer) {
    EXPECT_LT(ResidentMegabytes(), before + 8)
        << "the huge window's pixels are still held: " << before << " MB before, "
        << ResidentMegabytes() << " MB after";
  }
}

TEST_P(SdlPictureTest, WindowIsNeverSmallerThanTheNativePicture) {
  struct Case {
    ProfileId profile;
    int least_w, least_h;
  };
  for (const Case& c : std::vector<Case>{
           {ProfileId::A, 640, 480}, {ProfileId::B, 720, 540}, {ProfileId::C, 320, 240}}) {
    machine_->OpenScreen(c.profile);
    SDL_SetWindowSize(window_, 100, 50);
    machine_->PollKey();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    EXPECT_EQ(w, c.least_w);
    EXPECT_EQ(h, c.least_h);
  }
}

TEST_F(SdlMachineTest, StartOptionsShapeTheWindowAndTheSound) {
  struct Case {
    const char* name;
    SdlOptions options;
    ProfileId profile;
    int w, h;  // the window's size; 0: not checked
    bool fullscreen, muted;
  };
  SdlOptions scale2;
  scale2.scale.Give(2);
  SdlOptions scale1_muted;
  scale1_muted.scale.Give(1);
  scale1_muted.mute.Give(true);
  SdlOptions full;
  full.fullscreen.Give(true);
  SdlOptions icon;
  icon.icon_size = 16;
  icon.icon_rgba.assign(16 * 16 * 4, 0x80);
  for (const Case& c :
       std::vector<Case>{{"scale 2 C", scale2, ProfileId::C, 640, 480, false, false},
                         // The offscreen display is 1024 x 768: scale 2 does not fit, and
                         // the window takes the whole display at scale 1.42.
                         {"scale 2 B, too large", scale2, ProfileId::B, 1024, 768, false, false},
                         {"scale 1 muted", scale1_muted, ProfileId::C, 320, 240, false, true},
                         {"full screen", full, ProfileId::A, 0, 0, true, false},
                         {"icon", icon, ProfileId::A, 0, 0, false, false}}) {
    SCOPED_TRACE(c.name);
    machine_.reset();
    machine_ = std::make_unique<SdlMachine>("Slots test", c.options);
    machine_->OpenScreen(c.profile);
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    if (c.w > 0) {
      int w = 0;
      int h = 0;
      SDL_GetWindowSize(window, &w, &h);
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    }
    EXPECT_EQ(Seen(*machine_).fullscreen(), c.fullscreen);
    EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                  SDL_WINDOW_FULLSCREEN_DESKTOP,
              c.fullscreen);
    EXPECT_EQ(Seen(*machine_).muted(), c.muted);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window)),
              c.muted ? "Slots test (sound off)" : "Slots test");
  }
}

TEST_F(SdlMachineTest, AltMSwitchesTheSoundAndIsNotAKey) {
  SDL_Window* window = SDL_GetWindowFromID(1);
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(Seen(*machine_).muted());
  // Alt+M may bring the "m" it types; neither reaches the game, nor does it held down.
  PushKeyDown(SDL_SCANCODE_M, KMOD_LALT);
  PushText("m");
  PushKeyDown(SDL_SCANCODE_M, KMOD_LALT, true);
  PushKeyDown(SDL_SCANCODE_X);
  PushText("x");
  EXPECT_EQ(DrainKeys(), std::vector<std::string>{"x"});
  EXPECT_TRUE(Seen(*machine_).muted());
  EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), "Slots test (sound off)");

  PushKeyDown(SDL_SCANCODE_M, KMOD_RALT);
  PushKeyDown(SDL_SCANCODE_M);  // M alone is the game's
  PushText("m");
  EXPECT_EQ(DrainKeys(), std::vector<std::string>{"m"});
  EXPECT_FALSE(Seen(*machine_).muted());
  EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), "Slots test");
}

TEST_F(SdlMachineTest, SoundDeviceRestsInSilenceAndWakesForTheNextTone) {
  ASSERT_TRUE(machine_->has_audio());
  machine_->PlayTone(440, 1);
  machine_->Pause(0.1);
  EXPECT_TRUE(Seen(*machine_).audio_running()) << "closed while a tone sounded";
  // A key wait in silence: after about a second the device is closed.
  std::thread typist([] {
    std::this_thread::sleep_for(1600ms);
    PushKeyDown(SDL_SCANCODE_N);
    PushText("n");
  });
  EXPECT_EQ(machine_->WaitKey(), "n");
  typist.join();
  EXPECT_FALSE(Seen(*machine_).audio_running());
  EXPECT_EQ(Seen(*machine_).audio_resumes(), 0u);

  // The next tone opens it again and starts with its first buffer.
  const auto call = Clock::now();
  machine_->PlayTone(660, 2);
  EXPECT_TRUE(Seen(*machine_).audio_running());
  EXPECT_EQ(Seen(*machine_).audio_resumes(), 1u);
  while (Seen(*machine_).last_tone_onset() < call && SecondsSince(call) < 2) machine_->Pause(0);
  ASSERT_GE(Seen(*machine_).last_tone_onset(), call) << "the tone never started";
  // Generous: the figure itself is measured in a run of the program, not here.
  EXPECT_LT(Seen(*machine_).last_tone_onset() - call, 100ms);
  machine_->Pause(0.2);
  EXPECT_EQ(Seen(*machine_).waiting_tones(), 0u);
}

// The sound written to a file by SDL's disk audio driver, as 32-bit float samples.
class SdlSoundFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::signal(SIGINT, SIG_DFL);
    UseHeadlessSdl("disk");
    file_ = ::testing::TempDir() + "sdl_sound_" + std::to_string(::getpid()) + ".raw";
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  void TearDown() override {
    machine_.reset();
    std::remove(file_.c_str());
    for (const std::string& file : files_) std::remove(file.c_str());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // The samples written to `file` so far.
  static std::vector<float> Samples(const std::string& file) {
    std::vector<float> samples;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return samples;
    float sample = 0;
    while (std::fread(&sample, sizeof sample, 1, in) == 1) samples.push_back(sample);
    std::fclose(in);
    return samples;
  }
  static float Loudest(const std::vector<float>& samples) {
    float loudest = 0;
    for (const float sample : samples) loudest = std::max(loudest, std::abs(sample));
    return loudest;
  }
  // The loudest sample written so far; -1 when nothing was written.
  float Loudest() const {
    const std::vector<float> samples = Samples(file_);
    return samples.empty() ? -1 : Loudest(samples);
  }
  // The disk driver writes each opening of the device to the file named when it opens.
  void WriteNextOpeningTo(const std::string& file) {
    files_.push_back(file);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  }
  // Waits, in pauses, until the device rested; false when it still runs after 5 s.
  bool WaitForRest() {
    const auto start = Clock::now();
    while (Seen(*machine_).audio_running() && SecondsSince(start) < 5) machine_->Pause(0.05);
    return !Seen(*machine_).audio_running();
  }
  // Plays `count` tones of `ticks` each and gives the seconds until the queue drained.
  double PlayAndDrain(int count, double ticks) {
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) machine_->PlayTone(800, ticks);
    while (Seen(*machine_).waiting_tones() > 0 && SecondsSince(start) < 5) machine_->Pause(0);
    return SecondsSince(start);
  }

  std::string file_;
  std::vector<std::string> files_;  // more files, one per opening of the device
  std::unique_ptr<SdlMachine> machine_;
};

TEST_F(SdlSoundFileTest, MutedTonesKeepTheirTimeUnheard) {
  SdlOptions options;
  options.mute.Give(true);
  machine_ = std::make_unique<SdlMachine>("Slots test", options);
  machine_->OpenScreen(ProfileId::A);
  ASSERT_TRUE(machine_->has_audio());
  // 36 tones of half a tick: the queue holds 32, so the last ones wait for the first to play.
  const double tone = 0.5 / kTicksPerSecond;
  EXPECT_GE(PlayAndDrain(36, 0.5), 30 * tone);
  machine_->Pause(0.2);  // the last tone's samples reach the file
  EXPECT_EQ(Loudest(), 0.0f);

  // Alt+M: heard again.
  PushKeyDown(SDL_SCANCODE_M, KMOD_LALT);
  machine_->PollKey();
  ASSERT_FALSE(Seen(*machine_).muted());
  PlayAndDrain(4, 1);
  machine_->Pause(0.2);
  EXPECT_GT(Loudest(), 0.2f);
}

// The volume scales what is heard, as the square of its share (equal steps sound about
// equal); the loudest is the synthesiser's own level, and none is silence with the sound on.
TEST_F(SdlSoundFileTest, TheVolumeScalesTheToneHeard) {
  struct Case {
    int volume;
    float least, most;  // of the loudest sample, against the full volume's
  };
  float full = 0;
  for (const Case& c : std::vector<Case>{{100, 1, 1}, {50, 0.22f, 0.28f}, {0, 0, 0}}) {
    SCOPED_TRACE(c.volume);
    machine_.reset();
    std::remove(file_.c_str());
    SdlOptions options;
    options.volume.Give(c.volume);
    machine_ = std::make_unique<SdlMachine>("Slots test", options);
    machine_->OpenScreen(ProfileId::A);
    ASSERT_TRUE(machine_->has_audio());
    EXPECT_FALSE(Seen(*machine_).muted());
    PlayAndDrain(4, 1);
    machine_->Pause(0.2);
    const float loudest = Loudest();
    if (c.volume == 100) full = loudest;
    ASSERT_GT(full, 0.2f);
    EXPECT_GE(loudest, c.least * full - 1e-4f);
    EXPECT_LE(loudest, c.most * full + 1e-4f);
  }
}

TEST_F(SdlSoundFileTest, TheDeviceOpensAndClosesInSilence) {
  // Each opening of the device, as the device received it, starts and ends in silence.
  constexpr float kSilent = 1e-4f;
  constexpr std::size_t k1ms = 48;
  struct Opening {
    std::string name;
    std::vector<float> samples;
  };
  std::vector<Opening> openings;
  const auto take = [&](const std::string& name, const std::string& file) {
    openings.push_back({name, Samples(file)});
  };
  machine_ = std::make_unique<SdlMachine>("Slots test");
  machine_->OpenScreen(ProfileId::A);
  ASSERT_TRUE(machine_->has_audio());

  // A tone, then a second of silence closes the device.
  machine_->PlayTone(110, 2);
  ASSERT_TRUE(WaitForRest()) << "the device never rested";
  take("heard, then rested", file_);

  // Sound off while the device rests: the next tone opens it and is not heard at all.
  PushKeyDown(SDL_SCANCODE_M, KMOD_LALT);
  machine_->PollKey();
  ASSERT_TRUE(Seen(*machine_).muted());
  const std::string muted_file = file_ + ".muted";
  WriteNextOpeningTo(muted_file);
  machine_->PlayTone(110, 2);
  EXPECT_EQ(Seen(*machine_).audio_resumes(), 1u);
  ASSERT_TRUE(WaitForRest()) << "the device never rested";
  const std::vector<float> muted = Samples(muted_file);
  ASSERT_FALSE(muted.empty());
  EXPECT_EQ(Loudest(muted), 0.0f) << "a tone played with the sound off";
  take("muted", muted_file);

  // Sound on again while it rests: the tone is heard, rising from silence; the program
  // ends in the middle of it, and the sound glides to silence before the device closes.
  PushKeyDown(SDL_SCANCODE_M, KMOD_LALT);
  machine_->PollKey();
  ASSERT_FALSE(Seen(*machine_).muted());
  const std::string heard_file = file_ + ".heard";
  WriteNextOpeningTo(heard_file);
  const auto call = Clock::now();
  machine_->PlayTone(110, 8);
  while (Seen(*machine_).last_tone_onset() < call && SecondsSince(call) < 5) machine_->Pause(0.06);
  ASSERT_GE(Seen(*machine_).last_tone_onset(), call) << "the tone never started";
  machine_->Pause(0.1);
  machine_->ShutDown();
  machine_.reset();
  const std::vector<float> heard = Samples(heard_file);
  EXPECT_GT(Loudest(heard), 0.2f) << "the tone was not heard";
  take("closed in the middle of a tone", heard_file);

  for (const Opening& o : openings) {
    SCOPED_TRACE(o.name);
    ASSERT_GE(o.samples.size(), 10 * k1ms);
    // The tone's first edge is centred 32 samples in: half as far in, it has barely begun.
    const auto first = o.samples.begin();
    EXPECT_LT(std::abs(o.samples.front()), kSilent);
    EXPECT_LT(Loudest(std::vector<float>(first, first + 16)), 1e-3f);
    const auto last = o.samples.end();
    EXPECT_LT(Loudest(std::vector<float>(last - k1ms, last)), kSilent) << "the sound was cut";
  }
}

}  // namespace
}  // namespace slots
