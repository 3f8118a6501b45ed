#include "platform/sdl/window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/error.h"
#include "platform/sdl/video_driver.h"

namespace slots {

namespace {

using namespace std::chrono_literals;

// A window the player resizes is kept at its size once it has stayed so this long (a drag
// brings many sizes), or when the program ends.
constexpr auto kResizeSettles = 500ms;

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

}  // namespace

SDL_Point NativePicture(const Profile& profile) {
  return {profile.width, static_cast<int>(std::lround(profile.width * 3.0 / 4.0))};
}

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

SdlWindow::SdlWindow(std::string title, const SdlOptions& options)
    : title_(std::move(title)), options_(options) {}

SdlWindow::~SdlWindow() { Close(); }

void SdlWindow::StartVideo() { StartVideoDriver(Name()); }

void SdlWindow::Close() {
  if (window_ == nullptr) return;
  KeepSize(true);
  SDL_DestroyWindow(window_);
  window_ = nullptr;
}

std::string SdlWindow::driver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name != nullptr ? name : "";
}

void SdlWindow::Open(const Profile& profile) {
  // Hidden until it has its renderer (which may put a new window in its place) and its
  // full screen, so that it is shown once, as it will stay.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  const SDL_Point size = WindowSize(profile);
  asked_size_ = size;
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                             size.y, flags);
  if (window_ == nullptr) {
    throw ProgramError(std::string("cannot open a window: ") + SDL_GetError());
  }
  // No smaller: every text stays readable.
  const SDL_Point least = NativePicture(profile);
  SDL_SetWindowMinimumSize(window_, least.x, least.y);
  SetIcon();
}

void SdlWindow::Show(const Profile& profile) {
  no_window_manager_ = OnX11WithoutWindowManager(window_);
  if (options_.scale.value() > 0) FitScaleToDesktop(profile);
  if (options_.fullscreen.value()) SetFullscreen(true);
  SDL_ShowWindow(window_);
  if (fullscreen_ && no_window_manager_) SDL_RaiseWindow(window_);
  SDL_StartTextInput();
}

void SdlWindow::Resize(const Profile& profile) {
  const SDL_Point least = NativePicture(profile);
  SDL_SetWindowMinimumSize(window_, least.x, least.y);
  if (!fullscreen_) {
    const SDL_Point size = WindowSize(profile);
    SizeWindow(size.x, size.y);
  }
}

SDL_Point SdlWindow::WindowSize(const Profile& profile) const {
  const SDL_Rect usable = UsableArea(window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0);
  const SDL_Point native = NativePicture(profile);
  if (options_.scale.value() <= 0 && options_.window_width > 0 && options_.window_height > 0) {
    // The size the player left the window at, within the desktop and no smaller than the
    // native picture.
    return {std::clamp(options_.window_width, native.x, std::max(native.x, usable.w)),
            std::clamp(options_.window_height, native.y, std::max(native.y, usable.h))};
  }
  if (options_.scale.value() <= 0) return InitialWindowSize(profile, 0, usable);
  // A scale larger than the desktop gives way to the largest 4:3 window that fits with its
  // frame, fractional if need be (the sharp scaling keeps its pixels sharp), and at least
  // the native picture, the window's least size anyway.
  const SDL_Point asked = InitialWindowSize(profile, options_.scale.value(), usable);
  const int room_w = usable.w - frame_.left - frame_.right;
  const int room_h = usable.h - frame_.top - frame_.bottom;
  if (asked.x <= room_w && asked.y <= room_h) return asked;
  int h = std::min(room_h, room_w * 3 / 4);
  h -= h % 3;
  if (h * 4 / 3 < native.x) return native;
  return {h * 4 / 3, h};
}

void SdlWindow::FitScaleToDesktop(const Profile& profile) {
  // The window manager's frame counts too; it is known once the window exists.
  frame_ = X11FrameExtents(window_);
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
  const int asked = options_.scale.value();
  if (size.x == asked * native.x) return;
  // The scale taken, to two places, without the zeros of a whole one.
  char taken[32];
  std::snprintf(taken, sizeof taken, "%.2f", static_cast<double>(size.y) / native.y);
  std::string scale = taken;
  while (scale.back() == '0') scale.pop_back();
  if (scale.back() == '.') scale.pop_back();
  std::fprintf(stderr,
               "%s: --scale %d (a %d x %d window) does not fit the %d x %d desktop; "
               "opening the window at --scale %s (%d x %d), the largest that fits\n",
               Name().c_str(), asked, asked * native.x, asked * native.y, usable.w, usable.h,
               scale.c_str(), size.x, size.y);
}

void SdlWindow::SetIcon() {
  const int size = options_.icon_size;
  if (size <= 0 || options_.icon_rgba.size() != static_cast<std::size_t>(size) * size * 4) return;
  // SDL reads the pixels only while it makes the icon.
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(options_.icon_rgba.data()), size,
                                         size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void SdlWindow::ShowState(bool held, bool muted) {
  if (window_ == nullptr) return;
  std::string title = title_;
  if (held && muted) {
    title += " (paused, sound off)";
  } else if (held) {
    title += " (paused)";
  } else if (muted) {
    title += " (sound off)";
  }
  SDL_SetWindowTitle(window_, title.c_str());
}

void SdlWindow::SettingChanged(const std::string& key, const std::string& value) const {
  if (options_.setting_changed) options_.setting_changed(key, value);
}

void SdlWindow::ToggleFullscreen() {
  if (window_ == nullptr) return;
  const bool was = fullscreen_;
  SetFullscreen(!fullscreen_);
  if (fullscreen_ != was) SettingChanged("fullscreen", fullscreen_ ? "yes" : "no");
}

void SdlWindow::SizeWindow(int w, int h) {
  asked_size_ = {w, h};
  SDL_SetWindowSize(window_, w, h);
}

void SdlWindow::NoteSize(int w, int h) {
  if (window_ == nullptr || fullscreen_ || w <= 0 || h <= 0) return;
  if ((SDL_GetWindowFlags(window_) &
       (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
    return;
  }
  if (w == asked_size_.x && h == asked_size_.y) return;
  resized_to_ = std::to_string(w) + "x" + std::to_string(h);
  resized_at_ = Clock::now();
}

void SdlWindow::KeepSize(bool now) {
  if (resized_to_.empty() || (!now && Clock::now() - resized_at_ < kResizeSettles)) return;
  if (resized_to_ != kept_size_) SettingChanged("size", resized_to_);
  kept_size_ = resized_to_;
  resized_to_.clear();
}

void SdlWindow::SetFullscreen(bool want) {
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

SdlWindow::Clock::duration SdlWindow::FrameInterval() const {
  int rate = 60;
  SDL_DisplayMode mode{};
  const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    rate = mode.refresh_rate;
  }
  return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate;
}

}  // namespace slots
