/*
 * Scales a screen of colour numbers to a picture of another size on the processor, filtering
 * linearly in both directions. Fit must run before Draw: it works out, for each shown column and
 * row, which two screen pixels to mix and in what proportion. Draw mixes screen rows across, keeps
 * the last two results, and mixes those down the picture. Showing uses the same tables to turn a
 * range of screen pixels into the shown range it touches.
 */
#include "platform/sdl/cpu_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/look_table.h"

namespace slots {

namespace {

// The blow-up stops at this many times the screen's pixels, and at this many pixels.
constexpr int kMostFactor = look_table::kMostSharpFactor;
constexpr int kMostSize = look_table::kMostSharpSize;

// `a` towards `b` by `weight` out of 256, each of the three 8-bit channels.
inline std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weight) {
  const auto w = static_cast<std::uint32_t>(weight);
  // Red and blue share one multiplication: the weights add up to 256, so each channel's sum fits
  // in 16 bits. The top byte is lost, and callers set it again. A channel of 0 towards 255 at
  // weight 128 gives 127.
  const std::uint32_t rb = ((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8;
  const std::uint32_t g = ((a & 0x00FF00u) * (256 - w) + (b & 0x00FF00u) * w) >> 8;
  return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

inline std::uint32_t Dim(std::uint32_t c, int light) {
  const auto l = static_cast<std::uint32_t>(light);
  return ((((c & 0xFF00FFu) * l) >> 8) & 0xFF00FFu) | ((((c & 0x00FF00u) * l) >> 8) & 0x00FF00u);
}

}  // namespace

int SharpFactor(int shown, int native, int max_texture) {
  int most = std::min(kMostFactor, kMostSize / native);
  if (max_texture > 0) most = std::min(most, max_texture / native);
  // Rounds up, so 1000 shown for 320 native asks for 4 before the caps; a cap that divides down to
  // 0 still gives 1.
  return std::max(1, std::min((shown + native - 1) / native, most));
}

std::vector<CpuPicture::Tap> CpuPicture::Taps(int shown, int native, int factor) {
  // Linear filtering of the blown-up picture (`factor` times `native`) at the centre of
  // each shown pixel, as a texture unit samples it, clamped at the edges.
  std::vector<Tap> taps(static_cast<std::size_t>(shown));
  const int big = native * factor;
  const double step = static_cast<double>(big) / shown;
  for (int i = 0; i < shown; ++i) {
    // Two pixels shown as four with factor 1 get weights 0, 64, 192 and 0, a soft ramp; with
    // factor 2 the samples fall on blown-up pixels and every weight is 0, a hard edge.
    const double t = std::max(0.0, (i + 0.5) * step - 0.5);
    const int t0 = std::min(static_cast<int>(t), big - 1);
    const int t1 = std::min(t0 + 1, big - 1);
    Tap& tap = taps[static_cast<std::size_t>(i)];
    tap.from = t0 / factor;
    tap.to = t1 / factor;
    tap.weight = static_cast<int>(std::lround((t - t0) * 256));
    // Two samples inside one screen pixel have the same colour, so nothing is mixed; weight 0
    // tells the drawing code to skip the second pixel.
    if (tap.from == tap.to || tap.weight == 0) {
      tap.to = tap.from;
      tap.weight = 0;
    } else if (tap.weight >= 256) {
      tap.from = tap.to;
      tap.weight = 0;
    }
  }
  return taps;
}

bool CpuPicture::Fit(int screen_w, int screen_h, int picture_w, int picture_h, Look look) {
  if (screen_w == screen_w_ && screen_h == screen_h_ && picture_w == width() &&
      picture_h == height() && look == look_) {
    return false;
  }
  screen_w_ = screen_w;
  screen_h_ = screen_h;
  look_ = look;
  const bool sharp = look != Look::Smooth;
  columns_ = Taps(picture_w, screen_w, sharp ? SharpFactor(picture_w, screen_w) : 1);
  rows_ = Taps(picture_h, screen_h, sharp ? SharpFactor(picture_h, screen_h) : 1);
  if (look == Look::Scanlines) {
    const int light = ScanlineLight(static_cast<double>(picture_h) / screen_h);
    for (std::size_t y = 1; y < rows_.size(); y += 2) rows_[y].light = light;
  }
  for (auto& row : scaled_rows_) {
    row.assign(static_cast<std::size_t>(picture_w), 0);
    row.shrink_to_fit();
  }
  return true;
}

std::pair<int, int> CpuPicture::Showing(const std::vector<Tap>& taps, int first, int last) {
  // An empty range stands for the whole picture. The searches rely on from and to never falling
  // along the taps. For two pixels shown as four with factor 1, screen range 1 to 2 gives {1, 4},
  // ends excluded.
  if (first >= last) return {0, static_cast<int>(taps.size())};
  const auto top = std::partition_point(taps.begin(), taps.end(),
                                        [first](const Tap& t) { return t.to < first; });
  const auto bottom =
      std::partition_point(top, taps.end(), [last](const Tap& t) { return t.from < last; });
  return {static_cast<int>(top - taps.begin()), static_cast<int>(bottom - taps.begin())};
}

const std::uint32_t* CpuPicture::ScaledRow(const std::uint8_t* pixels,
                                           const std::array<std::uint32_t, 16>& colours, int row,
                                           int keep, int left, int right) {
  for (int slot = 0; slot < 2; ++slot) {
    if (scaled_row_of_[slot] == row) return scaled_rows_[slot].data();
  }
  // The caller still reads row keep through a pointer, so the other slot is overwritten. Going
  // from rows 0 and 1 to rows 1 and 2, row 1 is reused and row 2 replaces row 0.
  const int slot = scaled_row_of_[0] == keep ? 1 : 0;
  scaled_row_of_[slot] = row;
  std::uint32_t* out = scaled_rows_[slot].data();
  const std::uint8_t* in = pixels + static_cast<std::size_t>(row) * screen_w_;
  for (int x = left; x < right; ++x) {
    const Tap& tap = columns_[static_cast<std::size_t>(x)];
    const std::uint32_t a = colours[in[tap.from] & 15];
    out[x] = 0xFF000000u | (tap.weight == 0 ? a : Blend(a, colours[in[tap.to] & 15], tap.weight));
  }
  return out;
}

void CpuPicture::Draw(const std::uint8_t* pixels, const std::array<std::uint32_t, 16>& colours,
                      int top, int bottom, int left, int right, std::uint32_t* out, int out_pitch) {
  scaled_row_of_ = {-1, -1};  // the screen changed since the last drawing
  top = std::max(top, 0);
  bottom = std::min(bottom, height());
  left = std::max(left, 0);
  right = std::min(right, width());
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) {
    const Tap& tap = rows_[static_cast<std::size_t>(y)];
    const std::uint32_t* a = ScaledRow(pixels, colours, tap.from, -1, left, right);
    // The rows count from the corner of the whole picture, not of the clipped part, and out_pitch
    // is in 32-bit pixels, not bytes.
    std::uint32_t* to = out + static_cast<std::ptrdiff_t>(y) * out_pitch;
    if (tap.weight == 0 && tap.light == 256) {
      std::copy(a + left, a + right, to + left);
      continue;
    }
    const std::uint32_t* b =
        tap.weight == 0 ? a : ScaledRow(pixels, colours, tap.to, tap.from, left, right);
    for (int x = left; x < right; ++x) {
      std::uint32_t c = tap.weight == 0 ? a[x] : Blend(a[x], b[x], tap.weight);
      if (tap.light != 256) c = Dim(c, tap.light);
      to[x] = 0xFF000000u | c;
    }
  }
}

}  // namespace slots
