#pragma once
// The picture drawn by the processor, for machines without a graphics card: the screen's
// pixels scaled once, straight to the picture's size in the window, and only the rows of the
// picture that the changed rows of the screen reach. Each look is a table of weights per
// column and per row, made again only when the size or the look changes:
//   sharp      the pixels blown up by whole factors (at most 4, and no more than 2048 pixels
//              across or down), then linearly filtered to the picture's size, so an edge
//              blends over at most one shown pixel; the graphics card's way of it, in numbers
//   smooth     plain linear filtering of the pixels
//   scanlines  sharp, each row of the picture dimmed by ScanlineLights: a band a line

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/sdl/look.h"

namespace slots {

// The whole-number factor of the sharp scaling's blow-up: as near the shown size from above
// as the limits allow.
int SharpFactor(int shown, int native, int max_texture = 0);

class CpuPicture {
 public:
  // Sizes the picture: the screen `screen_w` x `screen_h` shown at `picture_w` x
  // `picture_h` in `look`. True when anything changed: every row must be drawn again.
  bool Fit(int screen_w, int screen_h, int picture_w, int picture_h, Look look);

  // The rows (columns) of the picture that show screen rows (columns) `first` to `last`
  // (not included), as first and end; the whole picture when first >= last.
  std::pair<int, int> RowsShowing(int first, int last) const { return Showing(rows_, first, last); }
  std::pair<int, int> ColumnsShowing(int first, int last) const {
    return Showing(columns_, first, last);
  }

  // Draws picture rows `top` to `bottom` and columns `left` to `right` (not included) of
  // the screen `pixels` (colour indices, the screen's width a row) in `colours` (0xRRGGBB)
  // into `out`, whose rows are `out_pitch` pixels apart and begin at the picture's top left,
  // as 0xFFRRGGBB.
  void Draw(const std::uint8_t* pixels, const std::array<std::uint32_t, 16>& colours, int top,
            int bottom, int left, int right, std::uint32_t* out, int out_pitch);

  int width() const { return static_cast<int>(columns_.size()); }
  int height() const { return static_cast<int>(rows_.size()); }

 private:
  // One shown pixel along an axis: between screen pixels `from` and `to`, `weight` of the
  // way (out of 256) towards `to`; `light` of 256 kept (rows only).
  struct Tap {
    int from = 0;
    int to = 0;
    int weight = 0;
    int light = 256;
  };
  static std::vector<Tap> Taps(int shown, int native, int factor);
  static std::pair<int, int> Showing(const std::vector<Tap>& taps, int first, int last);
  // Columns `left` to `right` of screen row `row` scaled across into one of the two row
  // buffers, not the one holding screen row `keep`; gives the buffer.
  const std::uint32_t* ScaledRow(const std::uint8_t* pixels,
                                 const std::array<std::uint32_t, 16>& colours, int row, int keep,
                                 int left, int right);

  int screen_w_ = 0;
  int screen_h_ = 0;
  Look look_ = Look::Sharp;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  // The two screen rows last scaled across (the rows a picture row blends), by screen row.
  std::array<std::vector<std::uint32_t>, 2> scaled_rows_;
  std::array<int, 2> scaled_row_of_{-1, -1};
};

}  // namespace slots
