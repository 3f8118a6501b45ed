// The window's picture drawn by the renderer (window_picture.h).
#include <algorithm>
#include <vector>

#include "platform/sdl/window.h"
#include "platform/sdl/window_picture.h"

namespace slots {

bool WindowPicture::UpdateNativeRows(const Screen& screen, int& first, int& last,
                                     const Colours& colours) {
  const Screen& s = screen;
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

int WindowPicture::FitScaledTexture(const Screen& screen, const SDL_Rect& area) {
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

bool WindowPicture::ShowByRenderer(const Screen& screen, int first, int last,
                                   const Colours& colours) {
  if (!UpdateNativeRows(screen, first, last, colours)) return false;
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
  if (look_ == Look::Scanlines) {
    // Every other row of the picture keeps only part of its light.
    const int light = ScanlineLight(static_cast<double>(area.h) / screen.height());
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
