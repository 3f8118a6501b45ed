// The machine's settings screen (settings_screen.h): opened and closed with F1 (or a
// gamepad's Guide button), it holds the game as Pause does; each change it makes is made at
// once, shown, and kept as the keys' changes are.
#include "platform/sdl/sdl_machine.h"

namespace slots {

// A shut window keeps the screen from opening, while closing works regardless. The redraw is whole
// because the box lives in a copy of the pixels: its coming and going changes no row of the game's
// own screen.
void SdlMachine::ToggleSettings() {
  if (settings_.is_open()) {
    settings_.Close();
  } else if (window_.is_open()) {
    settings_.Open();
  }
  ShowState();
  RedrawWhole();
  Redraw(true);
}

bool SdlMachine::SettingsEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      // The window's own keys act as ever (F1 closes); the game takes no key.
      const WindowKey key = input_.KeyDown(event.key, true, keys());
      if (key != WindowKey::None) {
        HandleWindowKey(key);
      } else {
        TakeMenuKey(SdlInput::MenuKeyOf(event.key));
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: {
      // The event goes through the input first, and the wish for the settings is asked for after
      // it. Where there is one, the menu key from the same event is dropped.
      const MenuKey key = input_.GamepadMenuKey(event);
      if (input_.TakeSettingsWanted()) {
        ToggleSettings();
      } else {
        TakeMenuKey(key);
      }
      return true;
    }
    default:
      return false;
  }
}

// Gathered afresh for each menu key and each drawing, so a change made elsewhere, by Alt+M for
// instance, shows without the settings screen keeping a copy.
SettingsValues SdlMachine::CurrentSettings() const {
  SettingsValues values;
  const Profile& profile = screen().profile();
  values.look = picture_.look();
  values.monochrome = profile.id == ProfileId::B;
  values.phosphor = phosphor_;
  values.scales = window_.ScalesThatFit(profile);
  values.scale = window_.Scale(profile);
  const SDL_Point size = window_.size();
  values.window_w = size.x;
  values.window_h = size.y;
  values.fullscreen = window_.fullscreen();
  values.volume = sound_.volume();
  values.muted = sound_.muted();
  return values;
}

void SdlMachine::SetPhosphor(Phosphor phosphor) {
  if (phosphor == phosphor_) return;
  phosphor_ = phosphor;
  SettingChanged("phosphor", NameOf(phosphor_));
  RedrawWhole();
  Redraw(true);
}

// Take alters the local copy in `values`; its answer names the one setting to carry over to the
// window, picture or sound. An answer of None leaves without a redraw.
void SdlMachine::TakeMenuKey(MenuKey key) {
  SettingsValues values = CurrentSettings();
  switch (settings_.Take(key, values)) {
    case SettingsChange::None:
      return;
    case SettingsChange::Moved:
      break;
    case SettingsChange::Closed:
      ShowState();
      break;
    case SettingsChange::Look:
      picture_.SetLook(values.look);
      SettingChanged("look", NameOf(values.look));
      break;
    case SettingsChange::Phosphor:
      SetPhosphor(values.phosphor);
      break;
    case SettingsChange::Scale:
      window_.SetScale(screen().profile(), values.scale);
      break;
    case SettingsChange::Fullscreen:
      // A toggle is enough: `values` was read from the window just above, so flipping it lands on
      // the value Take chose.
      window_.ToggleFullscreen();
      break;
    case SettingsChange::Volume:
      sound_.SetVolume(values.volume);
      // The volume is read back from the sound, so the value kept is the one in force.
      SettingChanged("volume", std::to_string(sound_.volume()));
      break;
    case SettingsChange::Mute:
      HandleWindowKey(WindowKey::Mute);
      break;
  }
  RedrawWhole();
  Redraw(true);
}

// Copying the screen anew wipes the box drawn last time. The result refers to composed_, which the
// next call overwrites, and `colours` gains the places the box's inks need.
const std::vector<std::uint8_t>& SdlMachine::WithSettings(Colours& colours) {
  composed_.assign(screen().pixels().begin(), screen().pixels().end());
  SettingsScreen::AddColours(screen().profile().id, colours);
  settings_.Draw(CurrentSettings(), screen().profile(), composed_);
  return composed_;
}

}  // namespace slots
