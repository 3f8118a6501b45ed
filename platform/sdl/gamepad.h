#pragma once
// Gamepads as a second keyboard. Each button of the mapping types one key into the same key
// buffer as the keyboard, on the button's down edge (no repeat); so does the left stick
// pushed up or down. Back types Q only when it
// has been held for a second, so that one stray press never ends the game. Pads may be
// plugged in and out while the game runs. The page (shell/gamepad.js) maps the same
// buttons to the same keys.

#include <SDL.h>

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace slots {

// A button and the key it types, as the key buffer holds it: one character, or character
// 0 followed by a scan code.
struct GamepadKey {
  SDL_GameControllerButton button;
  std::string_view key;
};

// The mapping, by the buttons' places (south is A on one maker's pads, Cross on another's).
inline constexpr std::array<GamepadKey, 7> kGamepadKeys = {{
    {SDL_CONTROLLER_BUTTON_A, "\r"},                                   // south: coin, choose
    {SDL_CONTROLLER_BUTTON_B, " "},                                    // east: spin
    {SDL_CONTROLLER_BUTTON_Y, "a"},                                    // north: AUTOMODE on
    {SDL_CONTROLLER_BUTTON_X, "s"},                                    // west: AUTOMODE off
    {SDL_CONTROLLER_BUTTON_START, "c"},                                // the service menu
    {SDL_CONTROLLER_BUTTON_DPAD_UP, std::string_view("\0\x48", 2)},    // up arrow
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, std::string_view("\0\x50", 2)},  // down arrow
}};

// The left stick up and down type the up and down arrows as the d-pad does: once when
// pushed past kStickPush from the centre, again only after coming back within kStickRest
// (no repeat while held; the gap keeps a stick shaking at the edge from typing twice).
inline constexpr int kStickPush = 16384;  // of 32767: half way
inline constexpr int kStickRest = 8192;

// Back (Select) held this long types Q; let go sooner, it types nothing.
inline constexpr std::chrono::milliseconds kGamepadQuitHold{1000};
inline constexpr std::string_view kGamepadQuitKey = "q";

class Gamepads {
 public:
  using Clock = std::chrono::steady_clock;

  Gamepads() = default;
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;
  ~Gamepads() { CloseAll(); }

  // A pad was plugged in (or was there when the game controller subsystem started).
  void Added(int device_index);
  // A pad was pulled out (SDL first reports its held buttons let go).
  void Removed(SDL_JoystickID pad);
  // Closes every pad; before SDL itself is shut down.
  void CloseAll();
  std::size_t open() const { return open_.size(); }

  // The key a button going down types now, "" for none (Back only starts its hold).
  std::string Pressed(SDL_JoystickID pad, int button, Clock::time_point at);
  void Released(SDL_JoystickID pad, int button);
  // The key an axis moving to `value` types now: the left stick pushed up or down; "" for
  // none.
  std::string Moved(SDL_JoystickID pad, int axis, int value);
  // Q, once per hold, when a pad's Back has been held long enough by `now`; else "".
  std::string HeldKey(Clock::time_point now);
  // When the next held Back will type Q; Clock::time_point::max() when none is held.
  Clock::time_point NextDue() const;

 private:
  struct Hold {
    SDL_JoystickID pad;
    Clock::time_point since;
  };
  std::vector<SDL_GameController*> open_;
  std::vector<Hold> holds_;  // Backs held down and not yet typed
  struct Stick {
    SDL_JoystickID pad;
    int direction;  // -1 up, 1 down
  };
  std::vector<Stick> sticks_;  // left sticks pushed up or down and not yet back
};

}  // namespace slots
