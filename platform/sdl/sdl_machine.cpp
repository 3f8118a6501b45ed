#include "platform/sdl/sdl_machine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <span>
#include <string_view>

#include "platform/cp437.h"
#include "platform/draw_cost.h"
#include "platform/error.h"
#include "platform/palette.h"

namespace slots {

namespace {

using namespace std::chrono_literals;

constexpr int kSampleRate = 48000;
constexpr int kAudioBufferSamples = 512;  // about 10.7 ms
// Longest single sleep on events, so that an interrupt that wakes no one is still noticed.
constexpr auto kLongestSleep = 250ms;
// How long a full tone queue is waited on before the window's events are looked at.
constexpr auto kToneQueueWait = 10ms;
// Drawing runs ahead of the real clock by at most this much before the game is held back.
constexpr auto kDrawingSlack = 1ms;
// Drawing may fall behind the real clock by this much (a frame's presenting, a late
// wake-up) and make it up later; time spent on anything else is not saved up.
constexpr auto kDrawingCatchUp = 20ms;

// The screen's palette as opaque ARGB.
std::array<Uint32, 16> ColoursOf(const Screen& screen) {
  std::array<Uint32, 16> colours{};
  const auto rgb = ScreenPalette(screen);
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | rgb[i];
  return colours;
}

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

// The window's first size: a 4:3 picture whose height is the largest whole multiple of
// the screen's pixel rows that fits in 85 % of the usable desktop, at least the screen's
// pixel width wide.
SDL_Point InitialWindowSize(const Profile& profile) {
  SDL_Rect usable{0, 0, 1024, 768};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    usable = {0, 0, 1024, 768};
  }
  const double room_w = 0.85 * usable.w;
  const double room_h = 0.85 * usable.h;
  const int rows =
      static_cast<int>(std::floor(std::min(room_h, room_w * 3.0 / 4.0) / profile.height));
  int h = rows * profile.height;
  int w = static_cast<int>(std::lround(h * 4.0 / 3.0));
  if (w < profile.width) {
    w = profile.width;
    h = static_cast<int>(std::lround(profile.width * 3.0 / 4.0));
  }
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

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

SdlMachine::SdlMachine(std::string title, SdlOptions options)
    : title_(std::move(title)), options_(std::move(options)), synth_(kSampleRate) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    Fail("SdlMachine", std::string("cannot start the display: ") + SDL_GetError());
  }
  // Without a display SDL falls back to drivers that show nothing; a game nobody can see
  // must not run on unless that was asked for.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_Quit();
    Fail("SdlMachine", "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)");
  }
  OpenAudio();
  ResetDrawingAccount();
}

SdlMachine::~SdlMachine() {
  if (audio_device_ != 0) SDL_CloseAudioDevice(audio_device_);
  DestroyTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

// --- sound --------------------------------------------------------------------------

void SdlMachine::OpenAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "%s: no sound (%s); playing silently\n", title_.c_str(), SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kAudioBufferSamples;
  want.callback = &SdlMachine::AudioCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device wants.
  audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio_device_ == 0) {
    std::fprintf(stderr, "%s: no sound (%s); playing silently\n", title_.c_str(), SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);  // and no driver threads looking for a device
    return;
  }
  SDL_PauseAudioDevice(audio_device_, 0);
}

void SdlMachine::AudioCallback(void* self, Uint8* stream, int length) {
  auto* machine = static_cast<SdlMachine*>(self);
  machine->synth_.Render(machine->tones_,
                         std::span<float>(reinterpret_cast<float*>(stream),
                                          static_cast<std::size_t>(length) / sizeof(float)));
}

void SdlMachine::DoPlayTone(int frequency, double ticks) {
  // Without a speaker the tones have nothing to pace.
  if (!has_audio()) return;
  const Tone tone{frequency, ticks};
  if (tones_.TryPushFor(tone, 0ms)) return;
  // The queue is full: the game waits for the speaker, and the window stays alive.
  poll_pace_.Waited();
  do {
    PumpEvents();
    PresentIfDue();
  } while (!tones_.TryPushFor(tone, kToneQueueWait));
  ResetDrawingAccount();
}

void SdlMachine::ShutDown() {
  if (audio_device_ != 0) SDL_LockAudioDevice(audio_device_);
  synth_.Silence();
  tones_.Clear();
  if (audio_device_ != 0) SDL_UnlockAudioDevice(audio_device_);
}

// --- time and randomness ------------------------------------------------------------

void SdlMachine::DoPause(int ticks) {
  if (ticks > 0) {
    Idle(clock_.TimeOfTick(clock_.Ticks() + ticks), false);
  } else {
    PumpEvents();
    PresentIfDue();
  }
  ResetDrawingAccount();
}

void SdlMachine::ChargeDrawing(Screen::PaintKind kind, std::uint64_t pixels) {
  const auto now = Clock::now();
  drawing_clock_ = std::max(drawing_clock_, now - kDrawingCatchUp) + DrawingTime(kind, pixels);
  // Ahead of the real clock: show what is drawn so far and let the clock catch up.
  if (drawing_clock_ - now > kDrawingSlack) Idle(drawing_clock_, false);
}

double SdlMachine::NextRandom() { return random_.Next(); }

void SdlMachine::SeedRandom(std::uint32_t seed) { random_.Seed(seed); }

std::uint32_t SdlMachine::SecondsSinceMidnight() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<std::uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

// --- keyboard and events ------------------------------------------------------------

std::string SdlMachine::PollKey() {
  PumpEvents();
  const PollPace::Time now = OnPaceClock(Clock::now());
  const PollPace::Time hold = poll_pace_.HoldUntil(now);
  if (keys_.empty() && hold > now) {
    // A loop doing nothing but polling: show what it drew and sleep until a key comes or
    // the frame is over.
    ++polls_held_;
    Idle(Clock::time_point(std::chrono::duration_cast<Clock::duration>(hold)), true);
  } else {
    PresentIfDue();
  }
  poll_pace_.Polled(OnPaceClock(Clock::now()), frame_interval_);
  return keys_.Pop();
}

std::string SdlMachine::WaitKey() {
  Idle(Clock::time_point::max(), true);
  ResetDrawingAccount();
  return keys_.Pop();
}

void SdlMachine::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  if (quit_requested_) throw QuitRequested{};
}

void SdlMachine::WaitForEvent(Clock::time_point until) {
  const auto now = Clock::now();
  if (until <= now) return;
  const auto left = std::min<Clock::duration>(until - now, kLongestSleep);
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(ms)) != 0) HandleEvent(event);
}

void SdlMachine::Idle(Clock::time_point deadline, bool until_key) {
  poll_pace_.Waited();
  for (;;) {
    PumpEvents();
    PresentIfDue();
    if ((until_key && !keys_.empty()) || Clock::now() >= deadline) return;
    WaitForEvent(FramePending() ? std::min(deadline, next_frame_) : deadline);
  }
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
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          quit_requested_ = true;
          break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          UpdateFrameInterval();
          dirty_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          dirty_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      dirty_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      DestroyTextures();
      dirty_ = true;
      break;
    default:
      break;
  }
}

void SdlMachine::HandleKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  const Uint16 modifiers = key.keysym.mod;
  // Alt+Enter belongs to the window, not to the game.
  if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && (modifiers & KMOD_ALT)) {
    if (key.repeat == 0) ToggleFullscreen();
    return;
  }
  // Printable characters (the space bar too) arrive as text input events.
  if (const int character = ControlCharacterOf(code); character >= 0) {
    keys_.Push(std::string(1, static_cast<char>(character)));
  } else if (const int scan = PcScanCodeOf(code, modifiers); scan > 0) {
    keys_.Push(std::string{'\0', static_cast<char>(scan)});
  }
}

void SdlMachine::HandleTextInput(const char* utf8) {
  const std::string_view text(utf8);
  for (std::size_t i = 0; i < text.size();) {
    if (const int character = Cp437Of(NextCodePoint(text, i)); character >= 0) {
      keys_.Push(std::string(1, static_cast<char>(character)));
    }
  }
}

// --- window and frames --------------------------------------------------------------

void SdlMachine::DoOpenScreen(ProfileId profile) {
  if (window_ == nullptr) {
    OpenWindow();
  } else {
    DestroyTextures();
    if (!fullscreen_) {
      const SDL_Point size = InitialWindowSize(GetProfile(profile));
      SDL_SetWindowSize(window_, size.x, size.y);
    }
  }
  dirty_ = true;
  Present();
}

void SdlMachine::OpenWindow() {
  const SDL_Point size = InitialWindowSize(screen().profile());
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                             size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    Fail("OpenScreen", std::string("cannot open a window: ") + SDL_GetError());
  }
  SDL_SetWindowMinimumSize(window_, 160, 120);
  // No vsync: presenting never blocks; frames are paced here.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    Fail("OpenScreen", std::string("cannot draw in the window: ") + SDL_GetError());
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    max_texture_w_ = info.max_texture_width;
    max_texture_h_ = info.max_texture_height;
  }
  UpdateFrameInterval();
  SDL_StartTextInput();
}

void SdlMachine::DestroyTextures() {
  if (native_ != nullptr) SDL_DestroyTexture(native_);
  if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
  native_ = scaled_ = nullptr;
  scaled_w_ = scaled_h_ = 0;
}

void SdlMachine::ToggleFullscreen() {
  if (window_ == nullptr) return;
  const bool want = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullscreen_ = want;
  }
  dirty_ = true;
}

void SdlMachine::UpdateFrameInterval() {
  int rate = 60;
  SDL_DisplayMode mode{};
  const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    rate = mode.refresh_rate;
  }
  frame_interval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate;
}

bool SdlMachine::FramePending() const {
  return window_ != nullptr && (dirty_ || screen().generation() != presented_generation_);
}

void SdlMachine::PresentIfDue() {
  if (!FramePending()) return;
  if (Clock::now() < next_frame_) return;
  Present();
}

void SdlMachine::Present() {
  if (window_ == nullptr) return;
  Render();
  next_frame_ = Clock::now() + frame_interval_;
}

void SdlMachine::Render() {
  const Screen& s = screen();
  const int w = s.width();
  const int h = s.height();
  presented_generation_ = s.generation();
  const auto colours = ColoursOf(s);
  // Painting the same pixels again (a loop reprinting the same counters) shows nothing new.
  const bool same = !dirty_ && colours == shown_colours_ && s.pixels().size() == shown_.size() &&
                    std::equal(shown_.begin(), shown_.end(), s.pixels().begin());
  dirty_ = false;
  if (same) return;

  if (native_ == nullptr) {
    native_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (native_ == nullptr) return;
    SDL_SetTextureScaleMode(native_, SDL_ScaleModeNearest);
  }
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(native_, nullptr, &texels, &pitch) == 0) {
    const std::uint8_t* from = s.pixels().data();
    for (int y = 0; y < h; ++y) {
      auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(texels) + y * pitch);
      for (int x = 0; x < w; ++x) to[x] = colours[from[x] & 15];
      from += w;
    }
    SDL_UnlockTexture(native_);
  }

  // Sharp bilinear: blow the pixels up by whole factors to at least the picture's size,
  // then let the linear filter shrink that to the picture, blending at most one pixel.
  int out_w = 0;
  int out_h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0 || out_w <= 0 || out_h <= 0) {
    return;
  }
  const SDL_Rect area = PictureArea(out_w, out_h);
  int fx = std::max(1, CeilDiv(area.w, w));
  int fy = std::max(1, CeilDiv(area.h, h));
  if (max_texture_w_ > 0) fx = std::max(1, std::min(fx, max_texture_w_ / w));
  if (max_texture_h_ > 0) fy = std::max(1, std::min(fy, max_texture_h_ / h));
  if (scaled_ == nullptr || scaled_w_ != w * fx || scaled_h_ != h * fy) {
    if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
    scaled_w_ = w * fx;
    scaled_h_ = h * fy;
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                scaled_w_, scaled_h_);
    if (scaled_ != nullptr) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
  }

  SDL_Texture* shown = native_;
  if (scaled_ != nullptr && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
    SDL_RenderCopy(renderer_, native_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    shown = scaled_;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, shown, nullptr, &area);
  SDL_RenderPresent(renderer_);
  ++frames_presented_;
  shown_.assign(s.pixels().begin(), s.pixels().end());
  shown_colours_ = colours;
}

}  // namespace slots
