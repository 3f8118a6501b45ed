#pragma once
// The game's screen as the window shows it, in the look the player chose: drawn by the
// renderer (on a graphics card scaling and filtering cost nothing), or by the processor into
// the window's own pixels, only the rows that changed and scaled once (where the renderer
// is itself software, and its full-window filtering every frame would cost a core). F12's
// picture is taken from what is shown.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/sdl/cpu_picture.h"
#include "platform/sdl/look.h"
#include "platform/sdl/sdl_options.h"

namespace slots {

class WindowPicture {
 public:
  using Colours = std::array<std::uint32_t, 16>;

  // `name` begins the lines F12 writes.
  WindowPicture(std::string name, PictureDrawing drawing, Look look);
  ~WindowPicture();
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;

  // Makes the renderer for `window` and chooses who draws (see PictureDrawing); throws
  // ProgramError when the window cannot be drawn in at all.
  void Start(SDL_Window* window);
  // Forgets the textures and pixels drawn: the next frame is drawn whole.
  void Reset();
  // The renderer lost its target textures: the intermediate picture is drawn again.
  void TargetsLost() { scaled_stale_ = true; }
  // The window's pixels changed size or place: the next frame is drawn whole.
  void WindowResized() { surface_stale_ = true; }
  // Releases the renderer and every texture, before the window goes.
  void Stop();

  // Shows rows `first` to `last` (not included) of `screen` in `colours`; false when the
  // frame could not be shown.
  bool ShowRows(const Screen& screen, int first, int last, const Colours& colours);

  Look look() const { return look_; }
  // The next look, shown whole from the next frame.
  void NextLook();
  // The next frame shown is saved as a PNG file in the pictures folder.
  void SaveNextFrame() { screenshot_wanted_ = true; }

  // What the window's tests read of the drawing.
  bool drawn_by_processor() const { return processor_drawing_; }
  int scaled_width() const { return scaled_w_; }
  int scaled_height() const { return scaled_h_; }
  std::uint64_t frames_presented() const { return frames_presented_; }
  std::uint64_t pixels_sent() const { return pixels_sent_; }

 private:
  void CreateRenderer();
  void ChooseDrawing();
  void DestroyTextures();
  // The renderer's way: sharp scaling blows the changed rows up by whole factors in an
  // intermediate texture and filters that to the picture's size; smooth filters the
  // screen's own texture; scanlines darkens every other row over the sharp picture.
  bool ShowByRenderer(const Screen& screen, int first, int last, const Colours& colours);
  // The processor's way: the picture rows the changed rows reach, straight into the
  // window's pixels, and only those rows sent to the display.
  bool ShowByProcessor(const Screen& screen, int first, int last, const Colours& colours);
  // The changed rows into the native texture, made first (then with every row) when there
  // is none; false when it cannot be made.
  bool UpdateNativeRows(const Screen& screen, int& first, int& last, const Colours& colours);
  // Makes the sharp scaling's intermediate picture fit the picture `area`; gives its factor
  // down the rows.
  int FitScaledTexture(const Screen& screen, const SDL_Rect& area);
  // Saves the picture in the window at `area` as a PNG file.
  void SaveScreenshot(const SDL_Rect& area);

  std::string name_;
  PictureDrawing drawing_;
  Look look_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* native_ = nullptr;  // the screen's pixels, one texel each
  SDL_Texture* scaled_ = nullptr;  // nearest-neighbour whole multiple of the native size
  int scaled_w_ = 0;
  int scaled_h_ = 0;
  int max_texture_w_ = 0;
  int max_texture_h_ = 0;
  bool scaled_stale_ = true;       // the intermediate picture must be drawn whole again
  std::vector<Uint32> converted_;  // changed rows on their way to the native texture

  bool processor_drawing_ = false;
  CpuPicture cpu_picture_;
  bool surface_stale_ = true;       // the window's pixels must be drawn whole again
  SDL_Surface* surface_ = nullptr;  // the window's pixels as last drawn, and their size
  int surface_w_ = 0;
  int surface_h_ = 0;
  SDL_Surface* staging_ = nullptr;   // the picture's rows, for a window of another format
  std::vector<std::uint8_t> drawn_;  // the screen as the processor last drew it
  Colours drawn_colours_{};

  bool screenshot_wanted_ = false;
  std::uint64_t frames_presented_ = 0;
  std::uint64_t pixels_sent_ = 0;
};

}  // namespace slots
