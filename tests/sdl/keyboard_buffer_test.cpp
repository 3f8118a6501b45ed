// The period keyboard buffer, one rule on both machines: at most 15 keys wait, oldest
// first; a key pressed while 15 wait is dropped; each key read makes room for one. The
// scenario tests run on the scripted machine with the keys the shipped program has.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/scripted/scripted_machine.h"
#include "platform/sdl/sdl_machine.h"
#include "tests/sdl/headless.h"

namespace slots {
namespace {

// Keys pressed while the game is busy elsewhere, on each machine.
struct ScriptedKeys {
  void Press(char letter) { machine.TypeAt(machine.now(), std::string(1, letter)); }
  ScriptedMachine machine;
};

struct Headless {
  Headless() { UseHeadlessSdl(); }
};

struct SdlKeys : Headless {
  SdlKeys() { machine.OpenScreen(ProfileId::A); }
  // A letter key as SDL reports it: the key going down, then the text it typed.
  void Press(char letter) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym.scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (letter - 'a'));
    down.key.keysym.sym = SDL_GetKeyFromScancode(down.key.keysym.scancode);
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = letter;
    ASSERT_EQ(SDL_PushEvent(&text), 1) << SDL_GetError();
  }
  SdlMachine machine{"Slots test"};
};

template <typename Keys>
class KeyboardBuffer : public ::testing::Test {
 protected:
  void Press(const std::string& letters) {
    for (char letter : letters) keys_.Press(letter);
  }
  // Every key waiting, by polls.
  std::string Drain() {
    std::string read;
    for (std::string key = machine().PollKey(); !key.empty(); key = machine().PollKey()) {
      read += key;
    }
    return read;
  }
  Machine& machine() { return keys_.machine; }

  Keys keys_;
};

struct MachineName {
  template <typename Keys>
  static std::string GetName(int) {
    return std::is_same_v<Keys, SdlKeys> ? "Sdl" : "Scripted";
  }
};
using Machines = ::testing::Types<ScriptedKeys, SdlKeys>;
TYPED_TEST_SUITE(KeyboardBuffer, Machines, MachineName);

TYPED_TEST(KeyboardBuffer, HoldsFifteenKeysAndDropsTheRest) {
  this->Press("abcdefghijklmnopqrst");
  EXPECT_EQ(this->machine().PollKey(), "a");
  EXPECT_EQ(this->machine().PollKey(), "b");
  // Two read, two places free: u and v get in, w does not.
  this->Press("uvw");
  EXPECT_EQ(this->Drain(), "cdefghijklmnouv");

  // Keys wait through a pause, and a key wait takes the oldest first.
  this->Press("xyz");
  this->machine().Pause(0.1);
  EXPECT_EQ(this->machine().WaitKey(), "x");
  EXPECT_EQ(this->Drain(), "yz");
}

}  // namespace
}  // namespace slots
