#include "platform/sdl/sdl_machine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <span>
#include <string_view>

#include "platform/cp437.h"
#include "platform/draw_cost.h"
#include "platform/error.h"
#include "platform/sdl/alsa_messages.h"
#include "platform/sdl/screenshot.h"
#include "platform/system.h"

namespace slots {

namespace {

using namespace std::chrono_literals;

constexpr int kSampleRate = 48000;
constexpr int kAudioBufferSamples = 512;  // about 10.7 ms
// Silence after which the sound device is closed until the next tone.
constexpr auto kAudioRest = 1s;
// Muting and unmuting glide the output's level over 5 ms.
constexpr float kGainStep = 1.0f / (0.005f * kSampleRate);
// Longest wait for the level to glide out before the device is closed: a few buffers.
constexpr auto kFadeOutWait = 100ms;
// A window the player resizes is kept at its size once it has stayed so this long (a drag
// brings many sizes), or when the program ends.
constexpr auto kResizeSettles = 500ms;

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
      return 72;
    case SDL_SCANCODE_DOWN:
      return 80;
    case SDL_SCANCODE_LEFT:
      return 75;
    case SDL_SCANCODE_RIGHT:
      return 77;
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
      return 72;
    case SDL_SCANCODE_KP_2:
      return 80;
    case SDL_SCANCODE_KP_4:
      return 75;
    case SDL_SCANCODE_KP_6:
      return 77;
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

// The picture at the period monitor's 4:3 shape, at the screen's own pixel width: the
// smallest window in which every text stays readable.
SDL_Point NativePicture(const Profile& profile) {
  return {profile.width, static_cast<int>(std::lround(profile.width * 3.0 / 4.0))};
}

// The display's usable area: where the desktop lets a window lie.
SDL_Rect UsableArea(int display) {
  SDL_Rect usable{0, 0, 1024, 768};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    usable = {0, 0, 1024, 768};
  }
  return usable;
}

// The window's first size: `scale` times the native picture when asked for; otherwise a 4:3
// picture whose height is the largest whole multiple of the screen's pixel rows that fits
// in 85 % of the usable desktop, at least the native picture.
SDL_Point InitialWindowSize(const Profile& profile, int scale, const SDL_Rect& usable) {
  const SDL_Point native = NativePicture(profile);
  if (scale > 0) return {scale * native.x, scale * native.y};
  const double room_w = 0.85 * usable.w;
  const double room_h = 0.85 * usable.h;
  const int rows =
      static_cast<int>(std::floor(std::min(room_h, room_w * 3.0 / 4.0) / profile.height));
  int h = rows * profile.height;
  int w = static_cast<int>(std::lround(h * 4.0 / 3.0));
  if (w < native.x) return native;
  return {w, h};
}

// The largest 4:3 rectangle centred in the output.
SDL_Rect PictureArea(int output_w, int output_h) {
  int w = output_w;
  int h = output_h;
  if (static_cast<long long>(output_w) * 3 > static_cast<long long>(output_h) * 4) {
    w = std::min(output_w, static_cast<int>(std::lround(output_h * 4.0 / 3.0)));
  } else {
    h = std::min(output_h, static_cast<int>(std::lround(output_w * 3.0 / 4.0)));
  }
  return {(output_w - w) / 2, (output_h - h) / 2, w, h};
}

}  // namespace

SdlMachine::SdlMachine(std::string title, SdlOptions options)
    : title_(std::move(title)), options_(std::move(options)), synth_(kSampleRate) {
  look_ = options_.look;
  // The drawing may be chosen from outside, to compare the two ways on one machine.
  if (const char* drawing = SDL_getenv("SLOTS_DRAWING");
      drawing != nullptr && options_.drawing == PictureDrawing::Automatic) {
    if (std::strcmp(drawing, "renderer") == 0) options_.drawing = PictureDrawing::Renderer;
    if (std::strcmp(drawing, "processor") == 0) options_.drawing = PictureDrawing::Processor;
  }
  muted_.store(options_.mute, std::memory_order_relaxed);
  gain_ = options_.mute ? 0.0f : 1.0f;
  StartVideo();
  QuietAlsaMessages(!options_.verbose);
  StartGamepads();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "%s: no sound (%s); playing silently\n", Name().c_str(), SDL_GetError());
  } else {
    has_audio_ = OpenAudioDevice();
    // No driver threads looking for a device that is not there.
    if (!has_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlMachine::StartVideo() {
  // A driver chosen by the player is used as it is.
  if (const char* chosen = SDL_getenv("SDL_VIDEODRIVER"); chosen != nullptr && *chosen != '\0') {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      throw ProgramError(std::string("cannot start the display driver ") + chosen + " (" +
                         SDL_GetError() + ")");
    }
    EndWhenX11DisplayCloses(Name());
    return;
  }
  // Otherwise only the display the environment names is tried, so that no other display
  // library is loaded to complain about a session it does not belong to.
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const bool has_x11 = x11 != nullptr && *x11 != '\0';
  const bool has_wayland = wayland != nullptr && *wayland != '\0';
  if (!has_x11 && !has_wayland) {
    throw ProgramError(
        "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  std::string drivers;
  if (has_x11) drivers = "x11";
  if (has_wayland) drivers += drivers.empty() ? "wayland" : ",wayland";
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    EndWhenX11DisplayCloses(Name());
    return;
  }
  std::string names;
  if (has_x11) names = std::string("the X display \"") + x11 + "\" (DISPLAY)";
  if (has_wayland) {
    names += (names.empty() ? "" : " nor ") + std::string("the Wayland display \"") + wayland +
             "\" (WAYLAND_DISPLAY)";
  }
  throw ProgramError("cannot reach " + names + ": no display server answers there");
}

SdlMachine::~SdlMachine() {
  KeepWindowSize(true);
  CloseAudioDevice(true);
  DestroyTextures();
  if (staging_ != nullptr) SDL_FreeSurface(staging_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  gamepads_.CloseAll();
  SDL_Quit();
}

// --- sound --------------------------------------------------------------------------

bool SdlMachine::OpenAudioDevice() {
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kAudioBufferSamples;
  want.callback = &SdlMachine::AudioCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Nothing sounded while the device was closed: the level starts where it belongs, and
  // does not glide there over the first tone (sound switched off while the device rested
  // would otherwise let the tone's first milliseconds through).
  gain_ = muted() ? 0.0f : 1.0f;
  closing_.store(false, std::memory_order_relaxed);
  faded_.store(false, std::memory_order_relaxed);
  // No changes allowed: SDL converts to whatever the device wants.
  audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio_device_ == 0) {
    if (!audio_warned_) {
      std::fprintf(stderr, "%s: no sound (%s); playing silently\n", Name().c_str(), SDL_GetError());
    }
    audio_warned_ = true;
    return false;
  }
  silent_since_ = Clock::now().time_since_epoch().count();
  SDL_PauseAudioDevice(audio_device_, 0);
  return true;
}

void SdlMachine::CloseAudioDevice(bool fade) {
  if (audio_device_ == 0) return;
  if (fade) {
    // The level glides to nothing before the device stops, so that its last sample is
    // silence, not the middle of a tone. A device that stopped calling is not waited on.
    closing_.store(true, std::memory_order_release);
    const auto give_up = Clock::now() + kFadeOutWait;
    while (!faded_.load(std::memory_order_acquire) && Clock::now() < give_up) {
      SDL_Delay(1);
    }
  }
  SDL_CloseAudioDevice(audio_device_);
  audio_device_ = 0;
}

void SdlMachine::RestAudioWhenSilent() {
  if (audio_device_ == 0) return;
  SDL_LockAudioDevice(audio_device_);
  // Under the device's lock the synthesiser is between two buffers: silent_since_ tells
  // whether anything still sounds, and only this thread adds tones.
  const bool rest = silent_since_ >= 0 && tones_.size() == 0 &&
                    Clock::now() - Clock::time_point(Clock::duration(silent_since_)) >= kAudioRest;
  SDL_UnlockAudioDevice(audio_device_);
  // After a second of silence the output is silent already: no glide to wait for.
  if (rest) CloseAudioDevice(false);
}

void SdlMachine::AudioCallback(void* self, Uint8* stream, int length) {
  auto* machine = static_cast<SdlMachine*>(self);
  const std::span<float> out(reinterpret_cast<float*>(stream),
                             static_cast<std::size_t>(length) / sizeof(float));
  const bool was_idle = machine->synth_.idle();
  machine->synth_.Render(machine->tones_, out);
  const bool idle = machine->synth_.idle();
  const auto now = Clock::now().time_since_epoch().count();
  if (was_idle && !idle) machine->last_onset_.store(now, std::memory_order_release);
  if (!idle) {
    machine->silent_since_ = -1;
  } else if (machine->silent_since_ < 0) {
    machine->silent_since_ = now;
  }
  // Muting glides the level to nothing (and back) in a few milliseconds, without a click;
  // the tones play on unheard, in time. So does closing the device.
  const bool closing = machine->closing_.load(std::memory_order_acquire);
  const float target = closing || machine->muted_.load(std::memory_order_relaxed) ? 0.0f : 1.0f;
  float gain = machine->gain_;
  if (gain == target && gain == 1.0f) return;
  for (float& sample : out) {
    if (gain < target) {
      gain = std::min(target, gain + kGainStep);
    } else if (gain > target) {
      gain = std::max(target, gain - kGainStep);
    }
    sample *= gain;
  }
  machine->gain_ = gain;
  if (closing && gain == 0.0f) machine->faded_.store(true, std::memory_order_release);
}

void SdlMachine::DoPlayTone(int frequency, double ticks) {
  // Without a speaker the tones have nothing to pace.
  if (!has_audio()) return;
  const Tone tone{frequency, ticks};
  const bool queued = tones_.TryPushFor(tone, 0ms);
  // The device rested in a silence: open it again with the tone waiting, so that its first
  // buffer starts the tone at once.
  if (audio_device_ == 0) {
    if (!OpenAudioDevice()) {
      has_audio_ = false;
      tones_.Clear();
      return;
    }
    ++audio_resumes_;
  }
  if (queued) return;
  // The queue is full: the game waits for the speaker, and the window stays alive.
  poll_pace().Waited();
  do {
    TakeEvents();
    PresentIfDue();
  } while (!tones_.TryPushFor(tone, kToneQueueWait));
  ResetDrawingAccount();
}

void SdlMachine::NextLookShown() {
  look_ = NextLook(look_);
  SettingChanged("look", NameOf(look_));
  scaled_stale_ = true;
  surface_stale_ = true;
  Redraw(true);
}

void SdlMachine::ToggleMute() {
  muted_.store(!muted_.load(std::memory_order_relaxed), std::memory_order_relaxed);
  UpdateTitle();
  SettingChanged("mute", muted() ? "yes" : "no");
}

void SdlMachine::UpdateTitle() {
  if (window_ == nullptr) return;
  std::string title = title_;
  if (held() && muted()) {
    title += " (paused, sound off)";
  } else if (held()) {
    title += " (paused)";
  } else if (muted()) {
    title += " (sound off)";
  }
  SDL_SetWindowTitle(window_, title.c_str());
}

void SdlMachine::SettingChanged(const std::string& key, const std::string& value) {
  if (options_.setting_changed) options_.setting_changed(key, value);
}

bool SdlMachine::tone_sounding() const {
  if (audio_device_ == 0) return false;
  SDL_LockAudioDevice(audio_device_);
  const bool sounding = silent_since_ < 0;
  SDL_UnlockAudioDevice(audio_device_);
  return sounding;
}

void SdlMachine::ShutDown() {
  if (audio_device_ != 0) SDL_LockAudioDevice(audio_device_);
  synth_.Silence();
  tones_.Clear();
  if (audio_device_ != 0) SDL_UnlockAudioDevice(audio_device_);
}

// --- events -------------------------------------------------------------------------

void SdlMachine::TakeEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  KeepWindowSize(false);
  if (held() && !quit_requested_) HoldWhilePaused();
  if (const std::string key = gamepads_.HeldKey(Clock::now()); !key.empty()) keys().Push(key);
  if (quit_requested_) throw QuitRequested{};
}

void SdlMachine::HoldWhilePaused() {
  const auto start = Clock::now();
  // The sound stops where it stands, in the middle of a tone if need be, and goes on from
  // there: no tone plays on while the game is held.
  if (audio_device_ != 0) SDL_PauseAudioDevice(audio_device_, 1);
  UpdateTitle();
  while (held() && !quit_requested_) {
    PresentIfDue();  // a window uncovered or resized is drawn again
    const int wait =
        FramePending()
            ? 1 + static_cast<int>(
                      std::chrono::ceil<std::chrono::milliseconds>(frame_interval()).count())
            : static_cast<int>(kLongestSleep.count());
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, wait) != 0) {
      HandleEvent(event);
      while (SDL_PollEvent(&event) != 0) HandleEvent(event);
    }
  }
  if (audio_device_ != 0) SDL_PauseAudioDevice(audio_device_, 0);
  UpdateTitle();
  NoteHeld(Clock::now() - start);
}

SdlMachine::Clock::duration SdlMachine::SleepUntil(Clock::time_point until) {
  RestAudioWhenSilent();
  until = std::min(until, gamepads_.NextDue());  // a held Back is timed by the wait
  const auto now = Clock::now();
  if (until <= now) return {};
  const auto left = std::min<Clock::duration>(until - now, kLongestSleep);
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(ms)) != 0) HandleEvent(event);
  return {};
}

void SdlMachine::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_requested_ = true;
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_TEXTINPUT:
      HandleTextInput(event.text.text);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      gamepads_.Added(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      gamepads_.Removed(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (const std::string key =
              gamepads_.Pressed(event.cbutton.which, event.cbutton.button, Clock::now());
          !key.empty() && !held()) {
        keys().Push(key);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (const std::string key =
              gamepads_.Moved(event.caxis.which, event.caxis.axis, event.caxis.value);
          !key.empty() && !held()) {
        keys().Push(key);
      }
      break;
    case SDL_CONTROLLERBUTTONUP:
      gamepads_.Released(event.cbutton.which, event.cbutton.button);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          quit_requested_ = true;
          break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          UpdateFrameInterval();
          Redraw();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Shown at the new size at once, not a frame later.
          surface_stale_ = true;
          Redraw(true);
          NoteWindowSize(event.window.data1, event.window.data2);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // Held like a paused game until the window is back.
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          minimized_ = false;
          Redraw();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          Redraw();
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      Redraw();
      scaled_stale_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      DestroyTextures();
      break;
    default:
      break;
  }
}

void SdlMachine::HandleKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  const Uint16 modifiers = key.keysym.mod;
  drop_text_ = false;
  // Alt+Enter, Alt+M and Alt+L belong to the window, not to the game.
  if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && (modifiers & KMOD_ALT)) {
    if (key.repeat == 0) ToggleFullscreen();
    return;
  }
  if (code == SDL_SCANCODE_M && (modifiers & KMOD_ALT)) {
    if (key.repeat == 0) ToggleMute();
    drop_text_ = true;  // the "m" it may type as well
    return;
  }
  // Pause holds the game and goes on; F12 saves the picture. The game reads neither.
  if (code == SDL_SCANCODE_PAUSE) {
    if (key.repeat == 0) {
      paused_ = !paused_;
      UpdateTitle();
    }
    return;
  }
  if (code == SDL_SCANCODE_F12) {
    if (key.repeat == 0 && window_ != nullptr) {
      screenshot_wanted_ = true;
      Redraw(true);
    }
    return;
  }
  if (code == SDL_SCANCODE_L && (modifiers & KMOD_ALT)) {
    if (key.repeat == 0) NextLookShown();
    drop_text_ = true;
    return;
  }
  // A held game takes no keys: it goes on as it stood.
  if (held()) return;
  // Printable characters (the space bar too) arrive as text input events.
  if (const int character = ControlCharacterOf(code); character >= 0) {
    keys().Push(std::string(1, static_cast<char>(character)));
  } else if (const int scan = PcScanCodeOf(code, modifiers); scan > 0) {
    keys().Push(std::string{'\0', static_cast<char>(scan)});
  }
}

void SdlMachine::StartGamepads() {
  // Buttons by their places, as the page's gamepads report them, not by their labels.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  // The pads already plugged in are announced as added.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "%s: no gamepads (%s); playing on the keyboard\n", Name().c_str(),
                 SDL_GetError());
  }
}

void SdlMachine::HandleTextInput(const char* utf8) {
  if (drop_text_ || held()) {
    drop_text_ = false;
    return;
  }
  const std::string_view text(utf8);
  for (std::size_t i = 0; i < text.size();) {
    if (const int character = Cp437Of(NextCodePoint(text, i)); character >= 0) {
      keys().Push(std::string(1, static_cast<char>(character)));
    }
  }
}

// --- window and frames --------------------------------------------------------------

void SdlMachine::OpenOutput(ProfileId profile) {
  if (window_ == nullptr) {
    OpenWindow();
  } else {
    DestroyTextures();
    const SDL_Point least = NativePicture(GetProfile(profile));
    SDL_SetWindowMinimumSize(window_, least.x, least.y);
    if (!fullscreen_) {
      const SDL_Point size = WindowSize(GetProfile(profile));
      SizeWindow(size.x, size.y);
    }
  }
}

SDL_Point SdlMachine::WindowSize(const Profile& profile) const {
  const SDL_Rect usable = UsableArea(window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0);
  if (options_.scale <= 0 && options_.window_width > 0 && options_.window_height > 0) {
    // The size the player left the window at, within the desktop and no smaller than the
    // native picture.
    const SDL_Point native = NativePicture(profile);
    return {std::clamp(options_.window_width, native.x, std::max(native.x, usable.w)),
            std::clamp(options_.window_height, native.y, std::max(native.y, usable.h))};
  }
  if (options_.scale <= 0) return InitialWindowSize(profile, 0, usable);
  // A scale larger than the desktop gives way to the largest 4:3 window that fits with its
  // frame, fractional if need be (the sharp scaling keeps its pixels sharp), and at least
  // the native picture, the window's least size anyway.
  const SDL_Point native = NativePicture(profile);
  const SDL_Point asked = InitialWindowSize(profile, options_.scale, usable);
  const int room_w = usable.w - frame_.left - frame_.right;
  const int room_h = usable.h - frame_.top - frame_.bottom;
  if (asked.x <= room_w && asked.y <= room_h) return asked;
  int h = std::min(room_h, room_w * 3 / 4);
  h -= h % 3;
  if (h * 4 / 3 < native.x) return native;
  return {h * 4 / 3, h};
}

void SdlMachine::OpenWindow() {
  // Hidden until it has its renderer (which may put a new window in its place) and its
  // full screen, so that it is shown once, as it will stay.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  const SDL_Point size = WindowSize(screen().profile());
  asked_size_ = size;
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                             size.y, flags);
  if (window_ == nullptr) {
    throw ProgramError(std::string("cannot open a window: ") + SDL_GetError());
  }
  // No smaller: every text stays readable.
  const SDL_Point least = NativePicture(screen().profile());
  SDL_SetWindowMinimumSize(window_, least.x, least.y);
  UpdateTitle();
  SetIcon();
  CreateRenderer();
  ChooseDrawing();
  no_window_manager_ = OnX11WithoutWindowManager(window_);
  if (options_.scale > 0) FitScaleToDesktop();
  if (options_.fullscreen) SetFullscreen(true);
  SDL_ShowWindow(window_);
  if (fullscreen_ && no_window_manager_) SDL_RaiseWindow(window_);
  UpdateFrameInterval();
  SDL_StartTextInput();
}

void SdlMachine::FitScaleToDesktop() {
  // The window manager's frame counts too; it is known once the window exists.
  frame_ = X11FrameExtents(window_);
  const Profile& profile = screen().profile();
  const SDL_Point size = WindowSize(profile);
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const SDL_Rect usable = UsableArea(SDL_GetWindowDisplayIndex(window_));
  if (size.x != w || size.y != h) {
    SizeWindow(size.x, size.y);
    // Centred with its frame in the usable area, so that the frame fits as well (the window
    // manager places the frame where the window is asked to be).
    const int room_w = usable.w - frame_.left - frame_.right;
    const int room_h = usable.h - frame_.top - frame_.bottom;
    SDL_SetWindowPosition(window_, usable.x + std::max(0, room_w - size.x) / 2,
                          usable.y + std::max(0, room_h - size.y) / 2);
  }
  const SDL_Point native = NativePicture(profile);
  const int asked = options_.scale;
  if (size.x == asked * native.x) return;
  const std::string& name = Name();
  // The scale taken, to two places, without the zeros of a whole one.
  char taken[32];
  std::snprintf(taken, sizeof taken, "%.2f", static_cast<double>(size.y) / native.y);
  std::string scale = taken;
  while (scale.back() == '0') scale.pop_back();
  if (scale.back() == '.') scale.pop_back();
  std::fprintf(stderr,
               "%s: --scale %d (a %d x %d window) does not fit the %d x %d desktop; "
               "opening the window at --scale %s (%d x %d), the largest that fits\n",
               name.c_str(), asked, asked * native.x, asked * native.y, usable.w, usable.h,
               scale.c_str(), size.x, size.y);
}

namespace {

// The renderer draws with the processor: SDL's software renderer, or OpenGL on Mesa's
// software rasterisers.
bool RendererIsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
  if (info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) return false;
  // The renderer's context is the current one.
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr || SDL_GL_GetCurrentContext() == nullptr) return false;
  const auto* name = reinterpret_cast<const char*>(get_string(kGlRenderer));
  if (name == nullptr) return false;
  const std::string_view gl(name);
  return gl.find("llvmpipe") != std::string_view::npos ||
         gl.find("softpipe") != std::string_view::npos ||
         gl.find("Software Rasterizer") != std::string_view::npos;
}

}  // namespace

void SdlMachine::CreateRenderer() {
  // No vsync: presenting never blocks; frames are paced here.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    throw ProgramError(std::string("cannot draw in the window: ") + SDL_GetError());
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    max_texture_w_ = info.max_texture_width;
    max_texture_h_ = info.max_texture_height;
  }
}

void SdlMachine::ChooseDrawing() {
  processor_drawing_ =
      options_.drawing == PictureDrawing::Processor ||
      (options_.drawing == PictureDrawing::Automatic && RendererIsSoftware(renderer_));
  if (!processor_drawing_) return;
  SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  // On X11 the window's own pixels go to the display as they are (unless the player asks
  // SDL otherwise), not through a texture of yet another renderer.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      driver != nullptr && std::strcmp(driver, "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  surface_stale_ = true;
  if (SDL_GetWindowSurface(window_) != nullptr) return;
  // No pixels of its own to draw into: the renderer draws after all.
  processor_drawing_ = false;
  CreateRenderer();
}

void SdlMachine::SetIcon() {
  const int size = options_.icon_size;
  if (size <= 0 || options_.icon_rgba.size() != static_cast<std::size_t>(size) * size * 4) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(options_.icon_rgba.data(), size, size, 32,
                                                         size * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void SdlMachine::DestroyTextures() {
  if (native_ != nullptr) SDL_DestroyTexture(native_);
  if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
  native_ = scaled_ = nullptr;
  scaled_w_ = scaled_h_ = 0;
  scaled_stale_ = true;
  surface_stale_ = true;
  RedrawWhole();
}

void SdlMachine::ToggleFullscreen() {
  if (window_ == nullptr) return;
  const bool was = fullscreen_;
  SetFullscreen(!fullscreen_);
  Redraw();
  if (fullscreen_ != was) SettingChanged("fullscreen", fullscreen_ ? "yes" : "no");
}

void SdlMachine::SizeWindow(int w, int h) {
  asked_size_ = {w, h};
  SDL_SetWindowSize(window_, w, h);
}

void SdlMachine::NoteWindowSize(int w, int h) {
  if (window_ == nullptr || fullscreen_ || w <= 0 || h <= 0) return;
  if ((SDL_GetWindowFlags(window_) &
       (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
    return;
  }
  if (w == asked_size_.x && h == asked_size_.y) return;
  resized_to_ = std::to_string(w) + "x" + std::to_string(h);
  resized_at_ = Clock::now();
}

void SdlMachine::KeepWindowSize(bool now) {
  if (resized_to_.empty() || (!now && Clock::now() - resized_at_ < kResizeSettles)) return;
  if (resized_to_ != kept_size_) SettingChanged("size", resized_to_);
  kept_size_ = resized_to_;
  resized_to_.clear();
}

void SdlMachine::SaveScreenshot(const SDL_Rect& area) {
  screenshot_wanted_ = false;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(area.w) * area.h * 3);
  std::string problem;
  SavedPicture saved;
  // The picture as shown: the renderer's output, or the window's own pixels where the
  // processor draws them.
  bool read = false;
  if (processor_drawing_) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface != nullptr && (!SDL_MUSTLOCK(surface) || SDL_LockSurface(surface) == 0)) {
      const auto* from = static_cast<const Uint8*>(surface->pixels) +
                         static_cast<std::ptrdiff_t>(area.y) * surface->pitch +
                         static_cast<std::ptrdiff_t>(area.x) * surface->format->BytesPerPixel;
      read = SDL_ConvertPixels(area.w, area.h, surface->format->format, from, surface->pitch,
                               SDL_PIXELFORMAT_RGB24, rgb.data(), area.w * 3) == 0;
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
  } else {
    read =
        SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGB24, rgb.data(), area.w * 3) == 0;
  }
  if (!read) {
    problem = SDL_GetError();
  } else {
    const std::tm local = system::LocalTime(std::time(nullptr));
    const std::filesystem::path folder = system::PicturesFolder();
    saved = SavePng(folder, PictureStem(Name(), local), area.w, area.h, rgb);
    problem = saved.problem;
    if (!problem.empty()) problem = "in " + system::PathText(folder) + ": " + problem;
  }
  if (problem.empty()) {
    std::printf("%s: saved the picture as %s\n", Name().c_str(),
                system::PathText(saved.path).c_str());
    std::fflush(stdout);
  } else {
    std::fprintf(stderr, "%s: cannot save the picture %s\n", Name().c_str(), problem.c_str());
  }
}

void SdlMachine::SetFullscreen(bool want) {
  if (!no_window_manager_) {
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
      fullscreen_ = want;
    }
    return;
  }
  // No window manager takes SDL's request: the window itself covers the display, and goes
  // back to where it was.
  if (want == fullscreen_) return;
  if (want) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) {
      return;
    }
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SizeWindow(bounds.w, bounds.h);
  } else {
    SizeWindow(windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  MarkX11FullScreen(window_, want);
  fullscreen_ = want;
}

void SdlMachine::UpdateFrameInterval() {
  int rate = 60;
  SDL_DisplayMode mode{};
  const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    rate = mode.refresh_rate;
  }
  set_frame_interval(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate);
}

bool SdlMachine::UpdateNativeRows(int& first, int& last, const Colours& colours) {
  const Screen& s = screen();
  const int w = s.width();
  if (native_ == nullptr) {
    native_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w,
                                s.height());
    if (native_ == nullptr) return false;
    SDL_SetTextureScaleMode(native_, SDL_ScaleModeNearest);
    first = 0;
    last = s.height();
  }
  if (first < last) {
    converted_.resize(static_cast<std::size_t>(w) * (last - first));
    const std::uint8_t* from = s.pixels().data() + first * w;
    for (Uint32& texel : converted_) texel = 0xFF000000u | colours[*from++ & 15];
    const SDL_Rect rows{0, first, w, last - first};
    SDL_UpdateTexture(native_, &rows, converted_.data(), w * static_cast<int>(sizeof(Uint32)));
  }
  return true;
}

int SdlMachine::FitScaledTexture(const SDL_Rect& area) {
  const int w = screen().width();
  const int h = screen().height();
  const int fx = SharpFactor(area.w, w, max_texture_w_);
  const int fy = SharpFactor(area.h, h, max_texture_h_);
  if (scaled_ == nullptr || scaled_w_ != w * fx || scaled_h_ != h * fy) {
    if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
    scaled_w_ = w * fx;
    scaled_h_ = h * fy;
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                scaled_w_, scaled_h_);
    if (scaled_ == nullptr) {
      scaled_w_ = scaled_h_ = 0;
    } else {
      SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    }
    scaled_stale_ = true;
  }
  return fy;
}

bool SdlMachine::ShowRows(int first, int last, const Colours& colours) {
  Colours shown = colours;
  if (screen().profile().id == ProfileId::B) {
    const auto phosphor = PhosphorColours(options_.phosphor);
    shown[0] = phosphor[0];
    shown[1] = phosphor[1];
  }
  return processor_drawing_ ? ShowRowsByProcessor(first, last, shown)
                            : ShowRowsByRenderer(first, last, shown);
}

bool SdlMachine::ShowRowsByProcessor(int first, int last, const Colours& colours) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return false;
  const Screen& s = screen();
  const SDL_Rect area = PictureArea(surface->w, surface->h);
  if (cpu_picture_.Fit(s.width(), s.height(), area.w, area.h, look_)) surface_stale_ = true;
  // SDL made the window's pixels anew.
  if (surface != surface_ || surface->w != surface_w_ || surface->h != surface_h_) {
    surface_ = surface;
    surface_w_ = surface->w;
    surface_h_ = surface->h;
    surface_stale_ = true;
  }
  const bool whole =
      surface_stale_ || drawn_.size() != s.pixels().size() || drawn_colours_ != colours;
  // A window with nothing new to show (uncovered, moved) is sent again as it is.
  if (!whole && first >= last) {
    if (screenshot_wanted_) SaveScreenshot(area);
    if (SDL_UpdateWindowSurface(window_) != 0) return false;
    ++frames_presented_;
    pixels_sent_ += static_cast<std::uint64_t>(surface->w) * surface->h;
    return true;
  }
  // The columns that changed in the changed rows (the reels, not the cabinet around them).
  int changed_left = 0;
  int changed_right = 0;
  if (!whole) {
    const int w = s.width();
    changed_left = w;
    for (int y = first; y < last; ++y) {
      const std::uint8_t* now = s.pixels().data() + static_cast<std::size_t>(y) * w;
      const std::uint8_t* was = drawn_.data() + static_cast<std::size_t>(y) * w;
      int x = 0;
      while (x < changed_left && now[x] == was[x]) ++x;
      changed_left = x;
      x = w;
      while (x > changed_right && now[x - 1] == was[x - 1]) --x;
      changed_right = x;
    }
  }
  const auto [top, bottom] = cpu_picture_.RowsShowing(whole ? 0 : first, whole ? 0 : last);
  const auto [left, right] =
      cpu_picture_.ColumnsShowing(whole ? 0 : changed_left, whole ? 0 : changed_right);
  const Uint32 format = surface->format->format;
  const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  if (!direct && (staging_ == nullptr || staging_->w != area.w || staging_->h != area.h)) {
    if (staging_ != nullptr) SDL_FreeSurface(staging_);
    staging_ = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (staging_ == nullptr) return false;
  }
  if (direct && staging_ != nullptr) {
    SDL_FreeSurface(staging_);
    staging_ = nullptr;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_Surface* target = direct ? surface : staging_;
  auto* pixels = static_cast<Uint8*>(target->pixels);
  if (direct) pixels += area.y * surface->pitch + area.x * 4;
  cpu_picture_.Draw(s.pixels().data(), colours, top, bottom, left, right,
                    reinterpret_cast<std::uint32_t*>(pixels), target->pitch / 4);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_Rect rows{area.x + left, area.y + top, right - left, bottom - top};
  if (!direct) {
    SDL_Rect from{left, top, right - left, bottom - top};
    SDL_BlitSurface(staging_, &from, surface, &rows);
  }
  if (screenshot_wanted_) SaveScreenshot(area);
  const int sent =
      whole ? SDL_UpdateWindowSurface(window_)
            : (rows.w > 0 && rows.h > 0 ? SDL_UpdateWindowSurfaceRects(window_, &rows, 1) : 0);
  if (sent != 0) return false;
  surface_stale_ = false;
  drawn_.assign(s.pixels().begin(), s.pixels().end());
  drawn_colours_ = colours;
  ++frames_presented_;
  pixels_sent_ += whole ? static_cast<std::uint64_t>(surface->w) * surface->h
                        : static_cast<std::uint64_t>(rows.w) * rows.h;
  return true;
}

bool SdlMachine::ShowRowsByRenderer(int first, int last, const Colours& colours) {
  if (!UpdateNativeRows(first, last, colours)) return false;
  int out_w = 0;
  int out_h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0 || out_w <= 0 || out_h <= 0) {
    return false;
  }
  const SDL_Rect area = PictureArea(out_w, out_h);
  SDL_Texture* shown = native_;
  if (look_ == Look::Smooth) {
    // Plain linear filtering of the screen's own texture; no intermediate picture.
    SDL_SetTextureScaleMode(native_, SDL_ScaleModeLinear);
    if (scaled_ != nullptr) {
      SDL_DestroyTexture(scaled_);
      scaled_ = nullptr;
      scaled_w_ = scaled_h_ = 0;
      scaled_stale_ = true;
    }
  } else {
    // Sharp bilinear: blow the pixels up by whole factors to about the picture's size, then
    // let the linear filter take that to the picture, blending at most about one pixel. The
    // factors stop at a few times the native size, where more sharpness would not show, so
    // the intermediate picture's memory does not grow with the window.
    SDL_SetTextureScaleMode(native_, SDL_ScaleModeNearest);
    const int fy = FitScaledTexture(area);
    if (scaled_ != nullptr) {
      // Only the rows that changed are blown up again.
      if (scaled_stale_) {
        first = 0;
        last = screen().height();
      }
      if (first < last && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
        const SDL_Rect from{0, first, screen().width(), last - first};
        const SDL_Rect to{0, first * fy, scaled_w_, (last - first) * fy};
        SDL_RenderCopy(renderer_, native_, &from, &to);
        SDL_SetRenderTarget(renderer_, nullptr);
        scaled_stale_ = false;
      }
      if (!scaled_stale_) shown = scaled_;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, shown, nullptr, &area);
  if (look_ == Look::Scanlines) {
    // Every other row of the picture keeps only part of its light.
    const int light = ScanlineLight(static_cast<double>(area.h) / screen().height());
    if (light < 256) {
      std::vector<SDL_Rect> lines;
      lines.reserve(static_cast<std::size_t>(area.h / 2));
      for (int y = 1; y < area.h; y += 2) lines.push_back({area.x, area.y + y, area.w, 1});
      const auto level = static_cast<Uint8>(std::min(255, light));
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_MOD);
      SDL_SetRenderDrawColor(renderer_, level, level, level, 255);
      SDL_RenderFillRects(renderer_, lines.data(), static_cast<int>(lines.size()));
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    }
  }
  if (screenshot_wanted_) SaveScreenshot(area);
  SDL_RenderPresent(renderer_);
  ++frames_presented_;
  pixels_sent_ += static_cast<std::uint64_t>(out_w) * out_h;
  return true;
}

}  // namespace slots
