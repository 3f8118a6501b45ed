#pragma once
// The window's input: keys of the keyboard as the game reads them (characters as CP437
// codes, keys without a character as NUL and the PC scan code), the keys that belong to the
// window itself, and gamepads as a second keyboard. A held game takes no keys.

#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/key_buffer.h"
#include "platform/sdl/gamepad.h"

namespace slots {

// A key the window acts on itself; the game never reads these.
enum class WindowKey {
  None,
  Fullscreen,    // Alt+Enter
  Mute,          // Alt+M
  Look,          // Alt+L
  Pause,         // Pause
  Screenshot,    // F12
  SpeechSwitch,  // F2: speech on or off
  SpeechRepeat,  // F3: the last words again; again, the ones before
  SpeechScreen,  // F4: the whole screen read now
};

// Whether `code` is one of the speech keys, which do not cut what is being said.
bool IsSpeechKey(SDL_Scancode code);

class SdlInput {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts the game controller subsystem; without it the game plays on the keyboard alone
  // (one note on standard error, beginning with `name`).
  void StartGamepads(const std::string& name);
  void CloseGamepads() { gamepads_.CloseAll(); }

  // A key pressed: the window's key it is (once, not on repeat), or the keys it types into
  // `keys` unless the game is `held`.
  WindowKey KeyDown(const SDL_KeyboardEvent& key, bool held, KeyBuffer& keys);
  // Text typed, as CP437 characters into `keys`; not the text of a window's key, nor while
  // the game is `held`.
  void TextInput(const char* utf8, bool held, KeyBuffer& keys);
  // A gamepad's event, with the keys it types into `keys` unless the game is `held`; false
  // for an event of another kind.
  bool GamepadEvent(const SDL_Event& event, bool held, KeyBuffer& keys);
  // The key a button held long enough types (Back held for a second: Q).
  void TakeHeldKey(KeyBuffer& keys);
  // When a held button is due to type its key.
  Clock::time_point NextDue() const { return gamepads_.NextDue(); }
  std::size_t gamepads_open() const { return gamepads_.open(); }

 private:
  bool drop_text_ = false;  // the text of a key the window took is not the game's
  Gamepads gamepads_;       // they type into the same buffer as the keyboard
};

}  // namespace slots
