// The window's comforts on the real SDL2 machine, without a display or a sound card
// (offscreen video, dummy audio): F12 saves the picture as the player sees it, and the
// Pause key or a minimised window holds the game where it stands.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "casino/editions.h"
#include "game/edition.h"
#include "game/game.h"
#include "platform/key_buffer.h"
#include "platform/palette.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_machine.h"
#include "tests/sdl/headless.h"
#include "tests/sdl/sdl_events.h"
#include "tests/sdl/sdl_machine_seam.h"

namespace slots {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Push(const SDL_Event& event) { ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&event)), 1); }

SDL_Event WindowEvent(SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  event.window.windowID = 1;
  return event;
}

class WindowComfortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessSdl();
    folder_ = fs::temp_directory_path() / ("window_comforts_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    setenv("XDG_PICTURES_DIR", folder_.c_str(), 1);
    Open(PictureDrawing::Automatic);
  }
  // A machine whose picture is drawn as `drawing` says, its window the newest.
  void Open(PictureDrawing drawing) {
    machine_.reset();
    SdlOptions options;
    options.name = "slots-test";
    options.drawing = drawing;
    machine_ = std::make_unique<SdlMachine>("Slots test", options);
    machine_->OpenScreen(ProfileId::A);
  }
  static SDL_Window* Window() {
    SDL_Window* newest = nullptr;
    for (Uint32 id = 1; id < 256; ++id) {
      if (SDL_Window* w = SDL_GetWindowFromID(id)) newest = w;
    }
    return newest;
  }
  void TearDown() override {
    machine_.reset();
    unsetenv("XDG_PICTURES_DIR");
    fs::remove_all(folder_);
  }
  std::vector<fs::path> Pictures() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder_)) found.push_back(entry.path());
    // In the order they were named: "x.png" before "x-2.png".
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
      const std::string p = a.filename().string();
      const std::string q = b.filename().string();
      return p.size() != q.size() ? p.size() < q.size() : p < q;
    });
    return found;
  }

  void SavesThePictureAsShown();

  fs::path folder_;
  std::unique_ptr<SdlMachine> machine_;
};

// A PNG file's pixels as 0xRRGGBB.
struct Png {
  int w = 0;
  int h = 0;
  std::vector<std::uint8_t> rgb;
  std::string problem;
  std::uint32_t At(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
    return static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
  }
};

Png ReadPng(const fs::path& file) {
  Png png;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
    png.problem = image.message;
    return png;
  }
  image.format = PNG_FORMAT_RGB;
  png.w = static_cast<int>(image.width);
  png.h = static_cast<int>(image.height);
  png.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr) == 0) {
    png.problem = image.message;
  }
  return png;
}

TEST_F(WindowComfortsTest, F12SavesThePictureAsShownAtItsFourByThreeShape) {
  // Read back from the renderer, or from the window's own pixels where the processor draws.
  for (const PictureDrawing drawing : {PictureDrawing::Renderer, PictureDrawing::Processor}) {
    SCOPED_TRACE(drawing == PictureDrawing::Renderer ? "renderer" : "processor");
    Open(drawing);
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
    SavesThePictureAsShown();
  }
}

void WindowComfortsTest::SavesThePictureAsShown() {
  // A wide window, so that the picture has black bars beside it that the file leaves out;
  // four coloured quarters and a white frame, so that a picture cropped, shifted, flipped
  // or in the wrong colours does not match.
  SDL_Window* window = Window();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 1100, 600);
  Screen& screen = machine_->screen();
  const int sw = screen.width();
  const int sh = screen.height();
  screen.SetViewport(0, 0, sw - 1, sh - 1, 15);
  screen.SetViewport(4, 4, sw / 2 - 1, sh / 2 - 1, 1);
  screen.SetViewport(sw / 2, 4, sw - 5, sh / 2 - 1, 4);
  screen.SetViewport(4, sh / 2, sw / 2 - 1, sh - 5, 2);
  screen.SetViewport(sw / 2, sh / 2, sw - 5, sh - 5, 14);
  machine_->PollKey();
  machine_->Present();

  // Two presses: two files (named apart when they come in the same second).
  Push(KeyDown(SDL_SCANCODE_F12));
  EXPECT_EQ(machine_->PollKey(), "") << "F12 is the window's, not the game's";
  machine_->Present();
  Push(KeyDown(SDL_SCANCODE_F12));
  machine_->PollKey();
  machine_->Present();
  const std::vector<fs::path> pictures = Pictures();
  ASSERT_EQ(pictures.size(), 2u);
  const std::string first = pictures[0].filename().string();
  EXPECT_EQ(first.rfind("slots-test-20", 0), 0u) << first;
  EXPECT_EQ(first.size(), std::string("slots-test-2026-12-18-10-15-42.png").size()) << first;

  const Png png = ReadPng(pictures[0]);
  ASSERT_EQ(png.problem, "");
  // The picture inside the 1100 x 600 window: 800 x 600.
  EXPECT_EQ(png.w, 800);
  EXPECT_EQ(png.h, 600);
  // Each pixel of the screen whose neighbours share its colour is shown in that colour at
  // its place in the picture.
  const RealTimeMachine::Colours colours = [&] {
    RealTimeMachine::Colours c{};
    const std::uint32_t palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int i = 0; i < 16; ++i) c[i] = palette[i];
    return c;
  }();
  int compared = 0;
  int wrong = 0;
  std::string first_wrong;
  for (int y = 1; y < sh - 1; y += 3) {
    for (int x = 1; x < sw - 1; x += 3) {
      const int colour = screen.pixels()[y * sw + x];
      bool uniform = true;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          uniform = uniform && screen.pixels()[(y + dy) * sw + x + dx] == colour;
        }
      }
      if (!uniform) continue;
      ++compared;
      const int px = static_cast<int>((x + 0.5) * png.w / sw);
      const int py = static_cast<int>((y + 0.5) * png.h / sh);
      if (png.At(px, py) != colours[colour] && wrong++ == 0) {
        first_wrong = "screen (" + std::to_string(x) + "," + std::to_string(y) + ") at (" +
                      std::to_string(px) + "," + std::to_string(py) + ")";
      }
    }
  }
  EXPECT_GT(compared, 1000);
  EXPECT_EQ(wrong, 0) << "first: " << first_wrong;
  EXPECT_EQ(ReadPng(pictures[1]).rgb, png.rgb);
}

TEST(PictureFiles, NamesAreNeverReused) {
  const fs::path folder =
      fs::temp_directory_path() / ("picture_files_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::tm when{};
  when.tm_year = 126;
  when.tm_mon = 11;
  when.tm_mday = 18;
  when.tm_hour = 10;
  when.tm_min = 15;
  when.tm_sec = 42;
  const std::string stem = PictureStem("slots-a", when);
  EXPECT_EQ(stem, "slots-a-2026-12-18-10-15-42");
  const std::vector<std::uint8_t> rgb(4 * 3 * 3, 0x80);
  // A file already there keeps its bytes; the new picture takes the next free name.
  { std::ofstream(folder / (stem + ".png")) << "mine"; }
  const SavedPicture saved = SavePng(folder, stem, 4, 3, rgb);
  EXPECT_EQ(saved.problem, "");
  EXPECT_EQ(saved.path, folder / (stem + "-2.png"));
  EXPECT_EQ(fs::file_size(folder / (stem + ".png")), 4u);
  const Png png = ReadPng(saved.path);
  EXPECT_EQ(png.problem, "");
  EXPECT_EQ(png.w, 4);
  EXPECT_EQ(png.h, 3);
  // A folder that cannot be written says so, and leaves nothing.
  const SavedPicture refused = SavePng(folder / "missing", stem, 4, 3, rgb);
  EXPECT_NE(refused.problem, "");

  fs::remove_all(folder);
}

// How the game is held: the Pause key pressed twice, the window minimised and restored, or
// the settings screen opened and closed (whose own keys, the arrows, Enter and Esc, change
// settings and close it: only a letter is typed at it).
struct Hold {
  const char* name;
  SDL_Event hold;
  SDL_Event go_on;
  bool takes_menu_keys = false;
};

// The keys the game reads, by each way they reach it: a character's text, the control
// characters, the arrows' scan codes; and what the game takes for each.
struct Typed {
  const char* name;
  SDL_Event event;
  std::string key;
};
std::vector<Typed> GameKeys() {
  return {{"a letter", Text("x"), "x"},
          {"Enter", KeyDown(SDL_SCANCODE_RETURN), "\r"},
          {"the keypad's Enter", KeyDown(SDL_SCANCODE_KP_ENTER), "\r"},
          {"Esc", KeyDown(SDL_SCANCODE_ESCAPE), "\x1b"},
          {"Backspace", KeyDown(SDL_SCANCODE_BACKSPACE), "\b"},
          {"Up", KeyDown(SDL_SCANCODE_UP), std::string{'\0', kScanUp}},
          {"Down", KeyDown(SDL_SCANCODE_DOWN), std::string{'\0', kScanDown}},
          {"Left", KeyDown(SDL_SCANCODE_LEFT), std::string{'\0', kScanLeft}},
          {"Right", KeyDown(SDL_SCANCODE_RIGHT), std::string{'\0', kScanRight}}};
}

TEST_F(WindowComfortsTest, AHeldGameKeepsItsTonesAndItsPausesWhole) {
  ASSERT_TRUE(machine_->has_audio()) << "the dummy audio driver should always open";
  const std::vector<Hold> holds = {
      {"the Pause key", KeyDown(SDL_SCANCODE_PAUSE), KeyDown(SDL_SCANCODE_PAUSE)},
      {"a minimised window", WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
       WindowEvent(SDL_WINDOWEVENT_RESTORED)},
      {"the settings screen", KeyDown(SDL_SCANCODE_F1), KeyDown(SDL_SCANCODE_F1), true},
  };
  // A one-second tone and a one-second pause (18 ticks); 0.1 s into them the game is held
  // for 1.5 s, and no key typed meanwhile, by any way into the game, is the game's.
  constexpr auto kHeld = 1500ms;
  for (const Hold& hold : holds) {
    SCOPED_TRACE(hold.name);
    machine_->PlayTone(440, kTicksPerSecond);
    bool sounding_while_held = false;
    std::thread player([&] {
      std::this_thread::sleep_for(100ms);
      Push(hold.hold);
      std::this_thread::sleep_for(kHeld / 2);
      for (const Typed& typed : GameKeys()) {
        if (!hold.takes_menu_keys || typed.event.type == SDL_TEXTINPUT) Push(typed.event);
      }
      std::this_thread::sleep_for(kHeld / 2);
      sounding_while_held = Seen(*machine_).tone_sounding();
      Push(hold.go_on);
      // A bound: a game still held 5 s on is ended, and the test fails saying so.
      for (int i = 0; i < 50 && machine_->held(); ++i) std::this_thread::sleep_for(100ms);
      if (machine_->held()) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        Push(quit);
      }
    });
    const auto start = Clock::now();
    bool quit = false;
    try {
      machine_->Pause(1.0);
    } catch (const QuitRequested&) {
      quit = true;
    }
    const double paused = SecondsSince(start);
    player.join();
    ASSERT_FALSE(quit) << "still held 5 s after it should have gone on";
    EXPECT_FALSE(machine_->held());
    // Held 1.6 s after the pause began, with about 0.9 s of it left: it goes on for that
    // (not cut short by the time held; a bound with room for a late wake-up at the hold).
    EXPECT_GE(paused, std::chrono::duration<double>(kHeld).count() + 0.1 + 0.5);
    // The tone stood still while the game was held (1.6 s into a one-second tone, it still
    // sounded), and goes on to its end after.
    EXPECT_TRUE(sounding_while_held) << "the tone played on while the game was held";
    const auto after = Clock::now();
    while (Seen(*machine_).tone_sounding() && SecondsSince(after) < 5) machine_->Pause(0.05);
    EXPECT_FALSE(Seen(*machine_).tone_sounding()) << "the tone did not go on after the hold";
    std::vector<std::string> reached;
    for (std::string key; reached.size() < 20 && !(key = machine_->PollKey()).empty();) {
      reached.push_back(key);
    }
    EXPECT_EQ(reached, std::vector<std::string>{}) << "keys typed while held reached the game";
    // The game goes on, and takes each of those keys again.
    for (const Typed& typed : GameKeys()) {
      Push(typed.event);
      EXPECT_EQ(machine_->PollKey(), typed.key) << typed.name << " typed after the hold";
    }
  }
}

// The real machine that tells the test when the game waits for a key.
class KeyedMachine : public SdlMachine {
 public:
  using SdlMachine::SdlMachine;
  std::function<void(int wait)> on_wait;
  std::string WaitKey() override {
    if (on_wait) on_wait(++waits_);
    return SdlMachine::WaitKey();
  }

 private:
  int waits_ = 0;
};

// What the player would see move: the money, the coins in, the screen, the tones.
struct GameLook {
  Number credits = 0;
  Number payoffs = 0;
  Number coins = 0;
  std::uint64_t screen = 0;
  std::uint64_t tones = 0;
  bool operator==(const GameLook&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GameLook& look) {
  return out << "credits " << look.credits << ", payoffs " << look.payoffs << ", coins "
             << look.coins << ", screen " << look.screen << ", tones " << look.tones;
}

// slots-b spun with Space and held 0.3 s into the spin for a second and a half: nothing of
// the game moves meanwhile, and the spin ends as it would have after.
TEST(HeldGameTest, NothingMovesWhileASpinIsHeld) {
  UseHeadlessSdl();
  SdlOptions options;
  options.name = "slots-test";
  KeyedMachine machine("Slots test", options);
  Game game(machine, EditionB());
  const GameState& s = game.state;
  const auto look = [&] {
    return GameLook{s.slot_credits, s.payoffs, s.coins_played, machine.screen().generation(),
                    Seen(machine).tones_taken() + Seen(machine).waiting_tones()};
  };
  GameLook held_from;
  GameLook held_to;
  std::atomic<bool> quit{false};
  std::thread player;
  machine.on_wait = [&](int wait) {
    if (wait == 1) {  // the coin entry: Space, then the hold
      Push(Text(" "));
      player = std::thread([&] {
        std::this_thread::sleep_for(300ms);
        Push(KeyDown(SDL_SCANCODE_PAUSE));
        std::this_thread::sleep_for(200ms);
        held_from = look();
        std::this_thread::sleep_for(1300ms);
        held_to = look();
        Push(KeyDown(SDL_SCANCODE_PAUSE));
        // A bound: a game that never comes back to its coin entry is ended.
        for (int i = 0; i < 300 && !quit; ++i) std::this_thread::sleep_for(100ms);
        if (!quit)
          Push([] {
            SDL_Event event{};
            event.type = SDL_QUIT;
            return event;
          }());
      });
    } else {  // back at the coin entry after the spin
      quit = true;
      Push(Text("q"));
    }
  };
  bool ended = true;
  try {
    EditionB().start(game);
  } catch (const QuitRequested&) {
    ended = false;
  }
  quit = true;
  if (player.joinable()) player.join();
  EXPECT_TRUE(ended) << "the game did not come back to its coin entry within 30 s";
  EXPECT_EQ(held_from.coins, 1) << "not held in the middle of the spin";
  EXPECT_EQ(held_from, held_to);
  EXPECT_EQ(s.plays, 1);
  EXPECT_EQ(s.coins_played, 0);
}

}  // namespace
}  // namespace slots
