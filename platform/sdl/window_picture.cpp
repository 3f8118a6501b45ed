/*
 * Draws the screen into a window, either through an SDL renderer or by the processor into the
 * window's surface, and saves what is shown as a PNG. Start makes a renderer first and then
 * decides whether to keep it; ShowRows sends each frame down the way chosen. Stale flags, set when
 * the look changes or the textures go, ask the next frame for a full redraw. Stop must run while
 * the window still exists, and clears its pointers so that the destructor may repeat it.
 */
#include "platform/sdl/window_picture.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/error.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/video_driver.h"
#include "platform/system.h"

namespace slots {

WindowPicture::WindowPicture(std::string name, PictureDrawing drawing, Look look)
    : name_(std::move(name)), drawing_(drawing), look_(look) {
  // The drawing may be chosen from outside, to compare the two ways on one machine.
  if (const char* chosen = SDL_getenv("SLOTS_DRAWING");
      chosen != nullptr && drawing_ == PictureDrawing::Automatic) {
    // The variable counts for Automatic only, so an explicit choice in the options wins; a value
    // other than these two leaves Automatic in place.
    if (std::strcmp(chosen, "renderer") == 0) drawing_ = PictureDrawing::Renderer;
    if (std::strcmp(chosen, "processor") == 0) drawing_ = PictureDrawing::Processor;
  }
}

WindowPicture::~WindowPicture() { Stop(); }

void WindowPicture::Start(SDL_Window* window) {
  window_ = window;
  CreateRenderer();
  ChooseDrawing();
}

void WindowPicture::Stop() {
  // Destroying a renderer frees its textures too, so they go first; afterwards these pointers
  // would dangle.
  DestroyTextures();
  if (staging_ != nullptr) SDL_FreeSurface(staging_);
  staging_ = nullptr;
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  window_ = nullptr;
}

void WindowPicture::CreateRenderer() {
  // No vsync: presenting never blocks; frames are paced by the machine.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  // Under Automatic, ending up with this software renderer makes ChooseDrawing turn to the
  // processor.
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

void WindowPicture::ChooseDrawing() {
  processor_drawing_ = drawing_ == PictureDrawing::Processor ||
                       (drawing_ == PictureDrawing::Automatic && RendererIsSoftware(renderer_));
  if (!processor_drawing_) return;
  // SDL does not allow a renderer and a window surface on the same window, so the renderer goes
  // before the surface is asked for.
  SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  // On X11 the window's own pixels go to the display as they are (unless the player asks
  // SDL otherwise), not through a texture of yet another renderer.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      driver != nullptr && std::strcmp(driver, "x11") == 0) {
    // Must come before SDL_GetWindowSurface, which reads the hint when it makes the window's
    // framebuffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  surface_stale_ = true;
  if (SDL_GetWindowSurface(window_) != nullptr) return;
  // No pixels of its own to draw into: the renderer draws after all.
  processor_drawing_ = false;
  // This happens even when Processor was asked for, and throws if no renderer can be made again.
  CreateRenderer();
}

void WindowPicture::Reset() { DestroyTextures(); }

void WindowPicture::DestroyTextures() {
  if (native_ != nullptr) SDL_DestroyTexture(native_);
  if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
  native_ = scaled_ = nullptr;
  scaled_w_ = scaled_h_ = 0;
  scaled_stale_ = true;
  surface_stale_ = true;
}

void WindowPicture::NextLook() {
  look_ = slots::NextLook(look_);
  scaled_stale_ = true;
  surface_stale_ = true;
}

bool WindowPicture::ShowRows(const Screen& screen, int first, int last, const Colours& colours) {
  if (window_ == nullptr) return false;
  return processor_drawing_ ? ShowByProcessor(screen, first, last, colours)
                            : ShowByRenderer(screen, first, last, colours);
}

void WindowPicture::SaveScreenshot(const SDL_Rect& area) {
  // Cleared first, so that a picture that fails is not tried again on every frame.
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
      // The area's first pixel: in a 1600 x 900 window the 4:3 picture starts at x = 200, which is
      // 800 bytes into the row at 4 bytes a pixel. Rows are pitch bytes apart, which may be more
      // than their pixels take.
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
    saved = SavePng(folder, PictureStem(name_, local), area.w, area.h, rgb);
    problem = saved.problem;
    if (!problem.empty()) problem = "in " + system::PathText(folder) + ": " + problem;
  }
  if (problem.empty()) {
    std::printf("%s: saved the picture as %s\n", name_.c_str(),
                system::PathText(saved.path).c_str());
    // Flushed so that the line appears at once even when the output goes to a pipe or a file.
    std::fflush(stdout);
  } else {
    std::fprintf(stderr, "%s: cannot save the picture %s\n", name_.c_str(), problem.c_str());
  }
}

}  // namespace slots
