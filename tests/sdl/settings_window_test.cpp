// The settings screen in the real SDL2 machine's window (offscreen video, dummy audio): F1
// opens it over the picture and holds the game, the game's screen stays as the game drew
// it, each change is made at once and told as a setting to keep, and Esc or F1 closes it;
// a gamepad can do the same. The volume and Alt+P are the window's too.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_machine.h"
#include "tests/sdl/headless.h"
#include "tests/sdl/sdl_events.h"
#include "tests/sdl/sdl_machine_seam.h"

namespace slots {
namespace {

SDL_Window* TheWindow() {
  SDL_Window* newest = nullptr;
  for (Uint32 id = 1; id < 256; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) newest = w;
  }
  return newest;
}

// What the window shows, read back as 0xRRGGBB (renderer or window pixels).
std::vector<Uint32> Shown(SDL_Window* window) {
  int w = 0;
  int h = 0;
  std::vector<Uint32> pixels;
  if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
    SDL_GetRendererOutputSize(renderer, &w, &h);
    pixels.resize(static_cast<std::size_t>(w) * h);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
  } else if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
    pixels.resize(static_cast<std::size_t>(surface->w) * surface->h);
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                      surface->pitch, SDL_PIXELFORMAT_ARGB8888, pixels.data(), surface->w * 4);
  }
  for (Uint32& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

class SettingsWindowTest : public ::testing::TestWithParam<PictureDrawing> {
 protected:
  void SetUp() override { UseHeadlessSdl(); }
  // The machine tells of the size it leaves the window at as it ends.
  void TearDown() override { machine_.reset(); }
  void Open(ProfileId profile, SdlOptions options = {}) {
    options.name = "slots-test";
    options.drawing = GetParam();
    options.setting_changed = [this](const std::string& key, const std::string& value) {
      kept_[key] = value;
    };
    machine_.reset();
    machine_ = std::make_unique<SdlMachine>("Slots test", std::move(options));
    machine_->OpenScreen(profile);
    window_ = TheWindow();
    ASSERT_NE(window_, nullptr);
    SDL_SetWindowSize(window_, 960, 720);
    Screen& screen = machine_->screen();
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) screen.PlotPoint(x, y, (x / 16 + y / 10) % 2 + 1);
    }
    Take();
  }
  // Events handed to the machine as its loop would (the open settings screen holds the
  // game: a key wait would not come back until it closed).
  void PushKey(SDL_Scancode code, Uint16 modifiers = KMOD_NONE) {
    SdlMachineSeam::Handle(*machine_, KeyDown(code, modifiers));
  }
  void PushText(const char* text) { SdlMachineSeam::Handle(*machine_, Text(text)); }
  void PushButton(SDL_GameControllerButton button) {
    for (const Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
      SDL_Event event{};
      event.type = type;
      event.cbutton.which = 7;
      event.cbutton.button = static_cast<Uint8>(button);
      SdlMachineSeam::Handle(*machine_, event);
    }
  }
  // Shows what is due; gives the keys the game got, once it is no longer held.
  std::string Take() {
    machine_->Present();
    std::string got;
    if (machine_->held()) return got;
    for (std::string key = machine_->PollKey(); !key.empty(); key = machine_->PollKey()) {
      got += key;
    }
    machine_->Present();
    return got;
  }

  std::unique_ptr<SdlMachine> machine_;
  SDL_Window* window_ = nullptr;
  std::map<std::string, std::string> kept_;
};

INSTANTIATE_TEST_SUITE_P(Drawings, SettingsWindowTest,
                         ::testing::Values(PictureDrawing::Renderer, PictureDrawing::Processor),
                         [](const auto& info) {
                           return info.param == PictureDrawing::Renderer ? "Renderer" : "Processor";
                         });

TEST_P(SettingsWindowTest, F1ShowsTheSettingsOverThePictureAndChangesThemAtOnce) {
  Open(ProfileId::A);
  const std::vector<Uint32> game = Shown(window_);
  const std::vector<std::uint8_t> screen = machine_->screen().pixels();
  PushKey(SDL_SCANCODE_F1);
  EXPECT_EQ(Take(), "") << "F1 is the window's";
  ASSERT_TRUE(Seen(*machine_).settings_open());
  EXPECT_TRUE(machine_->held());
  const std::vector<Uint32> open = Shown(window_);
  EXPECT_NE(open, game) << "the settings screen is not shown";
  // Drawn over the middle of the picture, in the period's blue; the corners are the game's.
  EXPECT_EQ(open[360 * 960 + 480], 0x0000AAu);
  EXPECT_EQ(open[5 * 960 + 5], game[5 * 960 + 5]);
  EXPECT_EQ(machine_->screen().pixels(), screen) << "drawn into the game's screen";

  // The look (the first item), at once: Right is the next look.
  PushKey(SDL_SCANCODE_RIGHT);
  Take();
  EXPECT_EQ(Seen(*machine_).look(), Look::Smooth);
  EXPECT_EQ(kept_["look"], "smooth");
  // Down to the volume (look, size, full screen, volume): Left is quieter, and kept.
  for (int i = 0; i < 3; ++i) PushKey(SDL_SCANCODE_DOWN);
  PushKey(SDL_SCANCODE_LEFT);
  PushKey(SDL_SCANCODE_LEFT);
  Take();
  EXPECT_EQ(Seen(*machine_).volume(), 80);
  EXPECT_EQ(kept_["volume"], "80");
  // Up to full screen: Enter switches it, and back.
  PushKey(SDL_SCANCODE_UP);
  PushKey(SDL_SCANCODE_RETURN);
  Take();
  EXPECT_TRUE(Seen(*machine_).fullscreen());
  EXPECT_EQ(kept_["fullscreen"], "yes");
  PushKey(SDL_SCANCODE_RETURN);
  Take();
  EXPECT_FALSE(Seen(*machine_).fullscreen());
  EXPECT_EQ(kept_["fullscreen"], "no");
  // The sound, two down: Enter switches it off.
  PushKey(SDL_SCANCODE_DOWN);
  PushKey(SDL_SCANCODE_DOWN);
  PushKey(SDL_SCANCODE_RETURN);
  Take();
  EXPECT_TRUE(Seen(*machine_).muted());
  EXPECT_EQ(kept_["mute"], "yes");
  // The size, three up: Left is a scale down, the window at once at that scale.
  for (int i = 0; i < 3; ++i) PushKey(SDL_SCANCODE_UP);
  PushKey(SDL_SCANCODE_LEFT);
  Take();
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  EXPECT_EQ(w % 640, 0) << w << " x " << h;
  EXPECT_EQ(h, w * 3 / 4);
  EXPECT_EQ(kept_["size"], std::to_string(w) + "x" + std::to_string(h));

  // Keys typed meanwhile are not the game's; Esc closes, and the game's picture is back.
  PushText("x");
  PushKey(SDL_SCANCODE_SPACE);
  EXPECT_EQ(Take(), "");
  PushKey(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(Take(), "") << "Esc closed the settings, not a key of the game";
  EXPECT_FALSE(Seen(*machine_).settings_open());
  EXPECT_FALSE(machine_->held());
  PushText("x");
  EXPECT_EQ(Take(), "x");
}

TEST_P(SettingsWindowTest, AGamepadOpensMovesChangesAndCloses) {
  Open(ProfileId::C);
  PushButton(SDL_CONTROLLER_BUTTON_GUIDE);
  EXPECT_EQ(Take(), "");
  ASSERT_TRUE(Seen(*machine_).settings_open());
  PushButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // the look
  PushButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  PushButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  PushButton(SDL_CONTROLLER_BUTTON_A);  // full screen
  EXPECT_EQ(Take(), "") << "the pad's buttons reached the game";
  EXPECT_EQ(Seen(*machine_).look(), Look::Smooth);
  EXPECT_TRUE(Seen(*machine_).fullscreen());
  PushButton(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(Take(), "");
  EXPECT_FALSE(Seen(*machine_).settings_open());
  PushButton(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Take(), "\r") << "the pad is the game's again";
}

TEST_P(SettingsWindowTest, ThePhosphorChangesOnItsKeyAndOnTheScreen) {
  Open(ProfileId::B);
  PushKey(SDL_SCANCODE_P, KMOD_LALT);
  PushText("p");
  EXPECT_EQ(Take(), "") << "Alt+P is the window's";
  EXPECT_EQ(Seen(*machine_).phosphor(), Phosphor::Green);
  EXPECT_EQ(kept_["phosphor"], "green");
  const Uint32 middle = Shown(window_)[360 * 960 + 480];
  EXPECT_TRUE(middle == 0x33FF66u || middle == 0x020C02u) << std::hex << middle;
  PushKey(SDL_SCANCODE_F1);
  PushKey(SDL_SCANCODE_DOWN);  // the phosphor, after the look
  PushKey(SDL_SCANCODE_RIGHT);
  Take();
  EXPECT_EQ(Seen(*machine_).phosphor(), Phosphor::White);
  EXPECT_EQ(kept_["phosphor"], "white");
  PushKey(SDL_SCANCODE_F1);
  Take();
  EXPECT_FALSE(Seen(*machine_).settings_open());
  // The colour screens have no phosphor: Alt+P changes nothing there.
  Open(ProfileId::A);
  kept_.clear();
  PushKey(SDL_SCANCODE_P, KMOD_LALT);
  EXPECT_EQ(Take(), "");
  EXPECT_TRUE(kept_.empty());
}

TEST_P(SettingsWindowTest, TheVolumeAsked) {
  SdlOptions options;
  options.volume.Give(30);
  Open(ProfileId::A, options);
  EXPECT_EQ(Seen(*machine_).volume(), 30);
  EXPECT_FALSE(Seen(*machine_).muted()) << "the volume is not the mute switch";
}

}  // namespace
}  // namespace slots
