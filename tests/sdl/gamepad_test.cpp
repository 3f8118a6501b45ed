// Gamepads on the real SDL2 machine, through SDL's virtual joystick: plugged in while the
// game runs, their buttons type the keys of the mapping into the keyboard's buffer, and a
// held Back quits. Offscreen video, dummy audio.

#include "platform/sdl/gamepad.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "casino/editions.h"
#include "game/game.h"
#include "platform/sdl/sdl_machine.h"
#include "tests/scenario.h"
#include "tests/sdl/headless.h"
#include "tests/sdl/sdl_machine_seam.h"

namespace slots {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A pad plugged in through SDL's virtual joystick driver, with every button of a game
// controller; gone again at the end.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index);
    EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    id_ = SDL_JoystickInstanceID(joystick_);
  }
  ~VirtualPad() {
    if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
    SDL_JoystickDetachVirtual(Index());
  }
  // Sets a button, and has the driver report it (the game reads it at its next look at the
  // events).
  void Set(SDL_GameControllerButton button, bool down) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0), 0) << SDL_GetError();
    SDL_JoystickUpdate();
  }
  void Press(SDL_GameControllerButton button) {
    Set(button, true);
    Set(button, false);
  }
  // Moves an axis, and has the driver report it.
  void Move(SDL_GameControllerAxis axis, Sint16 value) {
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick_, axis, value), 0) << SDL_GetError();
    SDL_JoystickUpdate();
  }
  int Index() const {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) return i;
    }
    return -1;
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
};

// The real machine with a look at the game each time it waits for a key.
class WatchedSdlMachine : public SdlMachine {
 public:
  using SdlMachine::SdlMachine;
  std::function<void(int wait)> on_wait;
  std::vector<std::string> keys;  // what each key wait gave the game

  std::string WaitKey() override {
    if (on_wait) on_wait(++waits_);
    keys.push_back(SdlMachine::WaitKey());
    return keys.back();
  }

 private:
  int waits_ = 0;
};

class GamepadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    UseHeadlessSdl();
    // The offscreen window never has the keyboard focus, without which SDL holds back the
    // pads' presses.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  }
  void SetUp() override {
    machine_ = std::make_unique<WatchedSdlMachine>("Slots test");
    machine_->OpenScreen(ProfileId::A);
  }
  // Lets the machine look at its events: the pad's arrival, its buttons.
  void Settle() { machine_->Pause(0.1); }
  std::string Drain() {
    std::string read;
    for (std::string key = machine_->PollKey(); !key.empty(); key = machine_->PollKey())
      read += key;
    return read;
  }

  std::unique_ptr<WatchedSdlMachine> machine_;
};

// Ends a key wait that nothing else would end: the test fails where it stood instead of
// hanging.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds bound)
      : thread_([this, bound] {
          const auto deadline = Clock::now() + bound;
          while (!done_ && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
          if (done_) return;
          fired_ = true;
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
        }) {}
  ~Watchdog() {
    done_ = true;
    thread_.join();
  }
  bool fired() const { return fired_; }

 private:
  std::atomic<bool> done_{false};
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

TEST_F(GamepadTest, ButtonsTypeTheirKeysIntoTheKeyboardBuffer) {
  VirtualPad pad;
  Settle();
  ASSERT_EQ(Seen(*machine_).gamepads_open(), 1u);
  const std::string down("\0\x50", 2);
  const std::string up("\0\x48", 2);
  struct Case {
    SDL_GameControllerButton button;
    std::string key;
  };
  const std::vector<Case> cases = {
      {SDL_CONTROLLER_BUTTON_A, "\r"},         {SDL_CONTROLLER_BUTTON_B, " "},
      {SDL_CONTROLLER_BUTTON_Y, "a"},          {SDL_CONTROLLER_BUTTON_X, "s"},
      {SDL_CONTROLLER_BUTTON_START, "c"},      {SDL_CONTROLLER_BUTTON_DPAD_UP, up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, down}, {SDL_CONTROLLER_BUTTON_BACK, ""},
      {SDL_CONTROLLER_BUTTON_GUIDE, ""},       {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ""},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ""},
  };
  for (const Case& c : cases) {
    pad.Press(c.button);
    EXPECT_EQ(Drain(), c.key) << "button " << c.button;
  }
  // A button held down types its key once.
  pad.Set(SDL_CONTROLLER_BUTTON_A, true);
  Settle();
  EXPECT_EQ(Drain(), "\r");
  Settle();
  EXPECT_EQ(Drain(), "");
  pad.Set(SDL_CONTROLLER_BUTTON_A, false);

  // The buffer's rule: 15 presses wait, the rest are dropped.
  for (int i = 0; i < 20; ++i) pad.Press(SDL_CONTROLLER_BUTTON_B);
  Settle();
  EXPECT_EQ(Drain(), std::string(15, ' '));
}

TEST_F(GamepadTest, TheLeftStickTypesTheArrowsOncePerPush) {
  VirtualPad pad;
  Settle();
  ASSERT_EQ(Seen(*machine_).gamepads_open(), 1u);
  const std::string up("\0\x48", 2);
  const std::string down("\0\x50", 2);
  const struct {
    SDL_GameControllerAxis axis;
    Sint16 value;
    std::string key;  // what the move types
  } moves[] = {
      {SDL_CONTROLLER_AXIS_LEFTY, -12000, ""},  // within the dead zone
      {SDL_CONTROLLER_AXIS_LEFTY, -20000, up},
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, ""},  // held: no repeat
      {SDL_CONTROLLER_AXIS_LEFTY, -12000, ""},  // eased, not back: still the same push
      {SDL_CONTROLLER_AXIS_LEFTY, -20000, ""},
      {SDL_CONTROLLER_AXIS_LEFTY, 0, ""},  // back at the centre
      {SDL_CONTROLLER_AXIS_LEFTY, -20000, up},
      {SDL_CONTROLLER_AXIS_LEFTY, 32767, down},  // straight through to the other side
      {SDL_CONTROLLER_AXIS_LEFTY, 3000, ""},
      {SDL_CONTROLLER_AXIS_LEFTY, 25000, down},
      {SDL_CONTROLLER_AXIS_LEFTY, 0, ""},
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, ""},  // sideways types nothing
      {SDL_CONTROLLER_AXIS_RIGHTY, -32768, ""},
  };
  int step = 0;
  for (const auto& move : moves) {
    SCOPED_TRACE("move " + std::to_string(++step) + ": axis " + std::to_string(move.axis) + " to " +
                 std::to_string(move.value));
    pad.Move(move.axis, move.value);
    Settle();
    EXPECT_EQ(Drain(), move.key);
  }
}

TEST_F(GamepadTest, BackQuitsOnlyWhenHeldASecondAndTheWaitSleeps) {
  VirtualPad pad;
  Settle();
  // A short press types nothing, then or later.
  pad.Set(SDL_CONTROLLER_BUTTON_BACK, true);
  machine_->Pause(0.5);
  pad.Set(SDL_CONTROLLER_BUTTON_BACK, false);
  machine_->Pause(0.8);
  EXPECT_EQ(Drain(), "");

  // Held: a key wait gives Q a second after the press, asleep meanwhile.
  Watchdog watchdog(10s);
  pad.Set(SDL_CONTROLLER_BUTTON_BACK, true);
  const auto start = Clock::now();
  const std::clock_t cpu_start = std::clock();
  std::string key;
  try {
    key = machine_->WaitKey();
  } catch (const QuitRequested&) {
    FAIL() << "no key 10 s after Back went down";
  }
  const double waited = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  EXPECT_EQ(key, "q");
  EXPECT_GE(waited, 0.99);
  EXPECT_LT(cpu, 0.5 * waited);
  // Once per hold: still held, it types nothing more.
  machine_->Pause(1.2);
  EXPECT_EQ(Drain(), "");
  pad.Set(SDL_CONTROLLER_BUTTON_BACK, false);
}

TEST_F(GamepadTest, PadsComeAndGoWhileTheGameRuns) {
  {
    VirtualPad pad;
    Settle();
    EXPECT_EQ(Seen(*machine_).gamepads_open(), 1u);
    // Pulled out while Back is held: the hold goes with it.
    pad.Set(SDL_CONTROLLER_BUTTON_BACK, true);
    Settle();
  }
  machine_->Pause(1.2);
  EXPECT_EQ(Seen(*machine_).gamepads_open(), 0u);
  EXPECT_EQ(Drain(), "");
  VirtualPad again;
  Settle();
  EXPECT_EQ(Seen(*machine_).gamepads_open(), 1u);
  again.Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Drain(), "\r");
}

// slots-b (the casino game without the opening's pause) played with a pad alone: a coin,
// a spin, AUTOMODE on and off, the service menu with its arrows and a choice, and Back held
// to quit.
TEST_F(GamepadTest, AGamePlayedWithAPad) {
  using scenario::ShowsText;
  WatchedSdlMachine& machine = *machine_;
  Game game(machine, EditionB());
  VirtualPad pad;
  const GameState& s = game.state;
  const Screen& screen = machine.screen();
  std::string stood = "before the first key wait";
  machine.on_wait = [&](int wait) {
    stood = "at key wait " + std::to_string(wait);
    switch (wait) {
      case 1:  // the coin entry
        EXPECT_TRUE(ShowsText(screen, 21, 35, "INSERT COINS", 1));
        pad.Press(SDL_CONTROLLER_BUTTON_A);
        break;
      case 2:
        EXPECT_EQ(s.coins_played, 1);
        EXPECT_EQ(s.plays, 1);
        pad.Press(SDL_CONTROLLER_BUTTON_B);
        break;
      case 3:  // after the spin
        EXPECT_EQ(s.coins_played, 0);
        EXPECT_TRUE(ShowsText(screen, 21, 35, "INSERT COINS", 1));
        pad.Press(SDL_CONTROLLER_BUTTON_Y);
        break;
      case 4:
        EXPECT_EQ(s.automode, 1);
        pad.Press(SDL_CONTROLLER_BUTTON_X);
        break;
      case 5:
        EXPECT_EQ(s.automode, 0);
        pad.Press(SDL_CONTROLLER_BUTTON_START);
        break;
      case 6:
        EXPECT_TRUE(ShowsText(screen, 19, 5, " CASINO SERVICE", 1));
        EXPECT_EQ(s.service_choice, 1);
        pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        break;
      case 7:
        pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        break;
      case 8:
        pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
        break;
      case 9:
        EXPECT_EQ(s.service_choice, 2);
        pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        break;
      case 10:  // Play
        EXPECT_EQ(s.service_choice, 3);
        pad.Press(SDL_CONTROLLER_BUTTON_A);
        break;
      case 11:  // back at the coin entry
        EXPECT_TRUE(ShowsText(screen, 21, 35, "INSERT COINS", 1));
        pad.Set(SDL_CONTROLLER_BUTTON_BACK, true);
        break;
      default:
        ADD_FAILURE() << "key wait " << wait << ": the game should have ended";
        break;
    }
  };
  Watchdog watchdog(30s);
  try {
    EditionB().start(game);
  } catch (const QuitRequested&) {
    FAIL() << "stopped " << stood;
  }
  const std::string down("\0\x50", 2);
  const std::string up("\0\x48", 2);
  EXPECT_EQ(machine.keys,
            (std::vector<std::string>{"\r", " ", "a", "s", "c", down, down, up, down, "\r", "q"}));
  EXPECT_EQ(s.plays, 1);
  pad.Set(SDL_CONTROLLER_BUTTON_BACK, false);
}

}  // namespace
}  // namespace slots
