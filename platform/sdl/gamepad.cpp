/*
 * Turns controller events into key strings and keeps the state needed to type each push or hold
 * once. Presses and stick moves give their key at once, while Back only records a start time that
 * HeldKey checks later, so HeldKey has to be called again as time passes; NextDue tells when. The
 * pads, holds and pushed sticks are kept in separate lists, the last two matched by the pad's
 * instance ID.
 */
#include "platform/sdl/gamepad.h"

#include <algorithm>

namespace slots {

void Gamepads::Added(int device_index) {
  if (SDL_IsGameController(device_index) == SDL_FALSE) return;
  // The device index serves only to open the pad; later events carry the instance ID, so a pad
  // already open is recognised by that.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
  // The pads present at the start are announced, and may be announced again.
  for (SDL_GameController* pad : open_) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
  }
  if (SDL_GameController* pad = SDL_GameControllerOpen(device_index); pad != nullptr) {
    open_.push_back(pad);
  }
}

void Gamepads::Removed(SDL_JoystickID pad) {
  std::erase_if(sticks_, [pad](const Stick& stick) { return stick.pad == pad; });
  std::erase_if(open_, [pad](SDL_GameController* open) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) != pad) return false;
    SDL_GameControllerClose(open);
    return true;
  });
}

void Gamepads::CloseAll() {
  for (SDL_GameController* pad : open_) SDL_GameControllerClose(pad);
  open_.clear();
  holds_.clear();
  sticks_.clear();
}

std::string Gamepads::Pressed(SDL_JoystickID pad, int button, Clock::time_point at) {
  if (button == SDL_CONTROLLER_BUTTON_BACK) {
    // Any earlier hold of this pad goes first, so a pad has at most one and its time starts
    // afresh.
    Released(pad, button);
    holds_.push_back({pad, at});
    return {};
  }
  const auto* key = std::find_if(kGamepadKeys.begin(), kGamepadKeys.end(),
                                 [button](const GamepadKey& k) { return k.button == button; });
  return key == kGamepadKeys.end() ? std::string() : std::string(key->key);
}

void Gamepads::Released(SDL_JoystickID pad, int button) {
  if (button != SDL_CONTROLLER_BUTTON_BACK) return;
  std::erase_if(holds_, [pad](const Hold& hold) { return hold.pad == pad; });
}

std::string Gamepads::Moved(SDL_JoystickID pad, int axis, int value) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTY) return {};
  // Values between the thresholds are no push: 10000 starts nothing, but it does not end a held
  // push either, being outside the rest of 8192.
  const int direction = value <= -kStickPush ? -1 : value >= kStickPush ? 1 : 0;
  const auto held = std::find_if(sticks_.begin(), sticks_.end(),
                                 [pad](const Stick& stick) { return stick.pad == pad; });
  if (held != sticks_.end()) {
    // Back within the rest: the next push types again. Pushed straight through to the
    // other side: that side's arrow.
    if (value > -kStickRest && value < kStickRest) {
      sticks_.erase(held);
      return {};
    }
    if (direction == 0 || direction == held->direction) return {};
    held->direction = direction;
  } else {
    if (direction == 0) return {};
    sticks_.push_back({pad, direction});
  }
  const SDL_GameControllerButton button =
      direction < 0 ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN;
  const auto* key = std::find_if(kGamepadKeys.begin(), kGamepadKeys.end(),
                                 [button](const GamepadKey& k) { return k.button == button; });
  // Used without a test for the end, so kGamepadKeys must keep both d-pad entries.
  return std::string(key->key);
}

std::string Gamepads::HeldKey(Clock::time_point now) {
  const auto due = std::find_if(holds_.begin(), holds_.end(), [now](const Hold& hold) {
    return now - hold.since >= kGamepadQuitHold;
  });
  if (due == holds_.end()) return {};
  // Erasing the hold makes it type once; a second pad's due hold is left for the next call.
  holds_.erase(due);
  return std::string(kGamepadQuitKey);
}

Gamepads::Clock::time_point Gamepads::NextDue() const {
  auto next = Clock::time_point::max();
  for (const Hold& hold : holds_) next = std::min(next, hold.since + kGamepadQuitHold);
  return next;
}

}  // namespace slots
