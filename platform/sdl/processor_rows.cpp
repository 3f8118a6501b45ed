// The window's picture drawn by the processor into the window's own pixels
// (window_picture.h).
#include "platform/sdl/window.h"
#include "platform/sdl/window_picture.h"

namespace slots {

// The rows from first up to, but not including, last must cover every row that differs from
// drawn_: the whole screen is recorded as drawn afterwards, so a change outside them would be
// missed until a full redraw. False means the frame was not shown, and it is not counted.
bool WindowPicture::ShowByProcessor(const Screen& screen, int first, int last,
                                    const Colours& colours) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return false;
  const Screen& s = screen;
  const SDL_Rect area = PictureArea(surface->w, surface->h);
  if (cpu_picture_.Fit(s.width(), s.height(), area.w, area.h, look_)) surface_stale_ = true;
  // SDL made the window's pixels anew.
  if (surface != surface_ || surface->w != surface_w_ || surface->h != surface_h_) {
    surface_ = surface;
    surface_w_ = surface->w;
    surface_h_ = surface->h;
    surface_stale_ = true;
  }
  // The pixels already in the window can be built upon only while the surface, the screen's size
  // and the colours are those of the last picture sent; otherwise everything is drawn again.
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
    // The span starts inside out and only widens: changes in columns 100 to 109 of one row and
    // column 50 of the next give 50 to 110, the right end exclusive. With no difference at all it
    // stays at w and 0.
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
  // Both formats keep red, green and blue in the same places of a 32-bit pixel, so the picture is
  // drawn straight into the window; for any other it is drawn into staging_ and the blit converts
  // it.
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
  // SDL does not allow a blit to a locked surface, so the lock ends before staging_ is copied.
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
  // A failed send leaves drawn_ and the stale mark as they were, so the next call still compares
  // with the last picture sent.
  if (sent != 0) return false;
  surface_stale_ = false;
  drawn_.assign(s.pixels().begin(), s.pixels().end());
  drawn_colours_ = colours;
  ++frames_presented_;
  pixels_sent_ += whole ? static_cast<std::uint64_t>(surface->w) * surface->h
                        : static_cast<std::uint64_t>(rows.w) * rows.h;
  return true;
}

}  // namespace slots
