#include "platform/sdl/input.h"

#include <cstdio>
#include <string_view>

#include "platform/cp437.h"

namespace slots {

namespace {

// Decodes the UTF-8 sequence at `text[i]` and moves `i` past it; U+FFFD when malformed.
char32_t NextCodePoint(const std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t code_point = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code_point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code_point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code_point = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  for (; extra > 0; --extra) {
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
    code_point = (code_point << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return code_point;
}

// Keys whose character is a control character; they bring no text input event.
int ControlCharacterOf(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
      return 13;
    case SDL_SCANCODE_ESCAPE:
      return 27;
    case SDL_SCANCODE_BACKSPACE:
      return 8;
    case SDL_SCANCODE_TAB:
      return 9;
    default:
      return -1;
  }
}

// PC scan code of a key without a character, 0 for keys the keyboard does not report.
int PcScanCodeOf(SDL_Scancode key, Uint16 modifiers) {
  if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10) return 59 + (key - SDL_SCANCODE_F1);
  switch (key) {
    case SDL_SCANCODE_UP:
      return kScanUp;
    case SDL_SCANCODE_DOWN:
      return kScanDown;
    case SDL_SCANCODE_LEFT:
      return kScanLeft;
    case SDL_SCANCODE_RIGHT:
      return kScanRight;
    case SDL_SCANCODE_HOME:
      return 71;
    case SDL_SCANCODE_END:
      return 79;
    case SDL_SCANCODE_PAGEUP:
      return 73;
    case SDL_SCANCODE_PAGEDOWN:
      return 81;
    case SDL_SCANCODE_INSERT:
      return 82;
    case SDL_SCANCODE_DELETE:
      return 83;
    case SDL_SCANCODE_F11:
      return 133;
    case SDL_SCANCODE_F12:
      return 134;
    default:
      break;
  }
  // With Num Lock on the keypad types digits (text input events); off, it moves.
  if (modifiers & KMOD_NUM) return 0;
  switch (key) {
    case SDL_SCANCODE_KP_8:
      return kScanUp;
    case SDL_SCANCODE_KP_2:
      return kScanDown;
    case SDL_SCANCODE_KP_4:
      return kScanLeft;
    case SDL_SCANCODE_KP_6:
      return kScanRight;
    case SDL_SCANCODE_KP_7:
      return 71;
    case SDL_SCANCODE_KP_1:
      return 79;
    case SDL_SCANCODE_KP_9:
      return 73;
    case SDL_SCANCODE_KP_3:
      return 81;
    case SDL_SCANCODE_KP_0:
      return 82;
    case SDL_SCANCODE_KP_PERIOD:
      return 83;
    default:
      return 0;
  }
}

// The window's own key, if `code` with `modifiers` is one.
WindowKey WindowKeyOf(SDL_Scancode code, Uint16 modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && alt) {
    return WindowKey::Fullscreen;
  }
  if (code == SDL_SCANCODE_M && alt) return WindowKey::Mute;
  if (code == SDL_SCANCODE_L && alt) return WindowKey::Look;
  if (code == SDL_SCANCODE_PAUSE) return WindowKey::Pause;
  if (code == SDL_SCANCODE_F12) return WindowKey::Screenshot;
  if (code == SDL_SCANCODE_F2) return WindowKey::SpeechSwitch;
  if (code == SDL_SCANCODE_F3) return WindowKey::SpeechRepeat;
  if (code == SDL_SCANCODE_F4) return WindowKey::SpeechScreen;
  return WindowKey::None;
}

}  // namespace

bool IsSpeechKey(SDL_Scancode code) {
  return code == SDL_SCANCODE_F2 || code == SDL_SCANCODE_F3 || code == SDL_SCANCODE_F4;
}

void SdlInput::StartGamepads(const std::string& name) {
  // Buttons by their places, as the page's gamepads report them, not by their labels.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  // The pads already plugged in are announced as added.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "%s: no gamepads (%s); playing on the keyboard\n", name.c_str(),
                 SDL_GetError());
  }
}

WindowKey SdlInput::KeyDown(const SDL_KeyboardEvent& key, bool held, KeyBuffer& keys) {
  const SDL_Scancode code = key.keysym.scancode;
  const Uint16 modifiers = key.keysym.mod;
  drop_text_ = false;
  if (const WindowKey window_key = WindowKeyOf(code, modifiers); window_key != WindowKey::None) {
    // The letter Alt+M or Alt+L may type as well is not the game's.
    drop_text_ = window_key == WindowKey::Mute || window_key == WindowKey::Look;
    return key.repeat == 0 ? window_key : WindowKey::None;
  }
  // A held game takes no keys: it goes on as it stood.
  if (held) return WindowKey::None;
  // Printable characters (the space bar too) arrive as text input events.
  if (const int character = ControlCharacterOf(code); character >= 0) {
    keys.Push(std::string(1, static_cast<char>(character)));
  } else if (const int scan = PcScanCodeOf(code, modifiers); scan > 0) {
    keys.Push(std::string{'\0', static_cast<char>(scan)});
  }
  return WindowKey::None;
}

void SdlInput::TextInput(const char* utf8, bool held, KeyBuffer& keys) {
  if (drop_text_ || held) {
    drop_text_ = false;
    return;
  }
  const std::string_view text(utf8);
  for (std::size_t i = 0; i < text.size();) {
    if (const int character = Cp437Of(NextCodePoint(text, i)); character >= 0) {
      keys.Push(std::string(1, static_cast<char>(character)));
    }
  }
}

bool SdlInput::GamepadEvent(const SDL_Event& event, bool held, KeyBuffer& keys) {
  std::string key;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      gamepads_.Added(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      gamepads_.Removed(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      key = gamepads_.Pressed(event.cbutton.which, event.cbutton.button, Clock::now());
      break;
    case SDL_CONTROLLERAXISMOTION:
      key = gamepads_.Moved(event.caxis.which, event.caxis.axis, event.caxis.value);
      break;
    case SDL_CONTROLLERBUTTONUP:
      gamepads_.Released(event.cbutton.which, event.cbutton.button);
      break;
    default:
      return false;
  }
  if (!key.empty() && !held) keys.Push(key);
  return true;
}

void SdlInput::TakeHeldKey(KeyBuffer& keys) {
  if (const std::string key = gamepads_.HeldKey(Clock::now()); !key.empty()) keys.Push(key);
}

}  // namespace slots
