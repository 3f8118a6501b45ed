// The window's picture drawn by the renderer (window_picture.h).
#include <algorithm>
#include <vector>

#include "platform/sdl/window.h"
#include "platform/sdl/window_picture.h"
#include "platform/system.h"

namespace slots {

bool WindowPicture::UpdateNativeRows(const ShownPixels& screen, int& first, int& last,
                                     const Colours& colours) {
  const ShownPixels& s = screen;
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

int WindowPicture::FitScaledTexture(const ShownPixels& screen, const SDL_Rect& area) {
  const int w = screen.width();
  const int h = screen.height();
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

bool WindowPicture::FitScanlines(const ShownPixels& screen, const SDL_Rect& area) {
  if (scanlines_ != nullptr && scanlines_h_ == area.h && scanlines_lines_ == screen.height()) {
    return scanlines_shown_;
  }
  if (scanlines_ != nullptr) SDL_DestroyTexture(scanlines_);
  scanlines_ = nullptr;
  scanlines_h_ = area.h;
  scanlines_lines_ = screen.height();
  const std::vector<int> lights = ScanlineLights(area.h, screen.height());
  scanlines_shown_ = std::any_of(lights.begin(), lights.end(), [](int l) { return l < 256; });
  if (!scanlines_shown_) return false;
  scanlines_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, area.h);
  if (scanlines_ == nullptr) return scanlines_shown_ = false;
  std::vector<Uint32> column(lights.size());
  for (std::size_t y = 0; y < lights.size(); ++y) {
    const auto level = static_cast<Uint32>(std::clamp(lights[y], 0, 255));
    column[y] = 0xFF000000u | level << 16 | level << 8 | level;
  }
  SDL_UpdateTexture(scanlines_, nullptr, column.data(), static_cast<int>(sizeof(Uint32)));
  // Each pixel of the picture times the light of its row.
  SDL_SetTextureBlendMode(scanlines_, SDL_BLENDMODE_MOD);
  SDL_SetTextureScaleMode(scanlines_, SDL_ScaleModeNearest);
  return true;
}

bool WindowPicture::ShowByRenderer(const ShownPixels& screen, int first, int last,
                                   const Colours& colours) {
  int out_w = 0;
  int out_h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0 || out_w <= 0 || out_h <= 0) {
    return false;
  }
  // A window made much smaller than it was: the renderer, whose driver may keep buffers the
  // size of the largest output it drew, is made anew, and what was freed given back.
  const auto output = static_cast<std::uint64_t>(out_w) * static_cast<std::uint64_t>(out_h);
  if (output * kShrinkToRenew < largest_output_) {
    DestroyTextures();
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    CreateRenderer();
    system::ReturnFreedMemory();
    largest_output_ = 0;
    if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0 || out_w <= 0 || out_h <= 0) {
      return false;
    }
  }
  largest_output_ = std::max(largest_output_, output);
  if (!UpdateNativeRows(screen, first, last, colours)) return false;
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
    const int fy = FitScaledTexture(screen, area);
    if (scaled_ != nullptr) {
      // Only the rows that changed are blown up again.
      if (scaled_stale_) {
        first = 0;
        last = screen.height();
      }
      if (first < last && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
        const SDL_Rect from{0, first, screen.width(), last - first};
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
  if (look_ == Look::Scanlines && FitScanlines(screen, area)) {
    // The bands' light, row by row, over the picture: one column stretched across it.
    SDL_RenderCopy(renderer_, scanlines_, nullptr, &area);
  }
  if (screenshot_wanted_) SaveScreenshot(area);
  SDL_RenderPresent(renderer_);
  ++frames_presented_;
  pixels_sent_ += static_cast<std::uint64_t>(out_w) * out_h;
  return true;
}

}  // namespace slots
