#pragma once
// The window on the desktop: the video driver for the display the environment names, the
// window at its size (asked for, kept from an earlier run, or fitted to the desktop), its
// title, icon and least size, full screen (the window's own doing where no window manager
// runs), and the size the player leaves it at, kept as a setting once it settles.

#include <SDL.h>

#include <chrono>
#include <string>

#include "platform/profile.h"
#include "platform/sdl/sdl_options.h"
#include "platform/sdl/x11_desktop.h"

namespace slots {

// The picture at the period monitor's 4:3 shape, at the screen's own pixel width: the
// smallest window in which every text stays readable.
SDL_Point NativePicture(const Profile& profile);

// The largest 4:3 rectangle centred in an output of that size.
SDL_Rect PictureArea(int output_w, int output_h);

class SdlWindow {
 public:
  using Clock = std::chrono::steady_clock;

  // `options` outlives the window.
  SdlWindow(std::string title, const SdlOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Chooses the video driver for the display the environment names and starts it; throws
  // ProgramError naming the display it tried when none answers.
  void StartVideo();

  // Opens the window for the profile, hidden until Show.
  void Open(const Profile& profile);
  // Shows the window as it will stay, once it has its renderer (which may put a new window
  // in its place): at the scale asked for, fitted to the desktop, full screen when asked for.
  void Show(const Profile& profile);
  // The screen changed its profile: the window's least size and size follow.
  void Resize(const Profile& profile);
  void Close();

  SDL_Window* get() const { return window_; }
  bool is_open() const { return window_ != nullptr; }
  bool fullscreen() const { return fullscreen_; }
  // The video driver SDL started ("x11", "wayland" ...).
  std::string driver() const;

  void ToggleFullscreen();
  // The title with the game's state: "(paused)", "(sound off)".
  void ShowState(bool held, bool muted);
  // The display's refresh interval, 1/60 s when it does not say.
  Clock::duration FrameInterval() const;

  // The window's size changed to w x h: when the player made it (not full screen, not a
  // size asked for here), it is kept once it settles.
  void NoteSize(int w, int h);
  // Tells the program of the size the player left the window at, once it has settled (or
  // `now`).
  void KeepSize(bool now);

 private:
  void SetFullscreen(bool want);
  void SizeWindow(int w, int h);
  SDL_Point WindowSize(const Profile& profile) const;
  // Sizes the new window to the largest scale up to the one asked for that fits the
  // desktop with the window manager's frame; one note on standard error when that is not
  // the scale asked for.
  void FitScaleToDesktop(const Profile& profile);
  void SetIcon();
  void SettingChanged(const std::string& key, const std::string& value) const;
  const std::string& Name() const { return options_.name.empty() ? title_ : options_.name; }

  std::string title_;
  const SdlOptions& options_;
  SDL_Window* window_ = nullptr;
  bool fullscreen_ = false;
  // An X display without a window manager: full screen is the window's own doing.
  bool no_window_manager_ = false;
  SDL_Rect windowed_{};     // where the window was before it covered the display
  FrameExtents frame_;      // the window manager's frame around the window
  SDL_Point asked_size_{};  // the window's size as last asked for here
  std::string resized_to_;  // a size the player made, not yet kept
  Clock::time_point resized_at_{};
  std::string kept_size_;  // the size last kept as a setting
};

}  // namespace slots
