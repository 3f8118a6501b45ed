// Feeds arbitrary bytes to the drawing primitives as a short program of calls with any
// int (and any double) arguments: viewports, points, lines, boxes, ellipses and arcs,
// fills and paths. Unusable arguments must be reported as programming errors; nothing may
// overflow or read or write out of bounds, no call may change a pixel outside the
// viewport, and every pixel stays a colour of the screen. Run with -timeout so that a
// call that walks billions of pixels is reported too.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/screen.h"

namespace {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return pos_ >= size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int Int() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return static_cast<int>(v);
  }
  double Double() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | Byte();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  std::optional<int> MaybeInt() {
    if (Byte() & 1) return Int();
    return std::nullopt;
  }
  std::string Text() {
    std::string s;
    for (std::uint8_t n = Byte() % 32; n > 0 && !AtEnd(); --n) s += static_cast<char>(Byte());
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  // Kept from run to run so that their memory is reused; opening the screen resets it.
  static slots::Screen s;
  static std::vector<std::uint8_t> before;
  s.OpenScreen(static_cast<slots::ProfileId>(in.Byte() % 3));
  const int mask = s.profile().colour_mask;
  for (int calls = 0; calls < 24 && !in.AtEnd(); ++calls) {
    const std::uint8_t op = in.Byte() % 9;
    before = s.pixels();
    const slots::Rect v = s.viewport();
    try {
      switch (op) {
        case 0: {
          const int x1 = in.Int(), y1 = in.Int(), x2 = in.Int(), y2 = in.Int();
          const std::optional<int> fill = in.MaybeInt();
          const std::optional<int> border = in.MaybeInt();
          s.SetViewport(x1, y1, x2, y2, fill, border);
          continue;  // paints its border outside itself
        }
        case 1: {
          const int x = in.Int(), y = in.Int();
          s.PlotPoint(x, y, in.Int());
          break;
        }
        case 2:
        case 3:
        case 4: {
          const int x1 = in.Int(), y1 = in.Int(), x2 = in.Int(), y2 = in.Int();
          const int colour = in.Int();
          if (op == 2) s.DrawLine(x1, y1, x2, y2, colour);
          if (op == 3) s.DrawBox(x1, y1, x2, y2, colour);
          if (op == 4) s.FillBox(x1, y1, x2, y2, colour);
          break;
        }
        case 5: {
          const int x = in.Int(), y = in.Int(), r = in.Int(), colour = in.Int();
          const std::uint8_t shape = in.Byte();
          std::optional<double> start, end, aspect;
          if (shape & 1) start = in.Double();
          if (shape & 2) end = in.Double();
          if (shape & 4) aspect = in.Double();
          s.DrawEllipse(x, y, r, colour, start, end, aspect);
          break;
        }
        case 6: {
          const int x = in.Int(), y = in.Int(), fill = in.Int();
          s.FillArea(x, y, fill, in.MaybeInt());
          break;
        }
        case 7: {
          const int x = in.Int(), y = in.Int();
          const std::string pattern = in.Text();
          s.FillAreaWithPattern(x, y, pattern, in.MaybeInt());
          break;
        }
        case 8:
          s.DrawPath(in.Text());
          break;
      }
    } catch (const slots::ProgramError&) {
    }
    // Nothing outside the viewport changed, row by row, and every pixel is a colour.
    const std::uint8_t* now = s.pixels().data();
    const std::uint8_t* was = before.data();
    const auto w = static_cast<std::size_t>(s.width());
    for (int y = 0; y < s.height(); ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * w;
      if (y < v.y1 || y > v.y2) {
        if (std::memcmp(now + row, was + row, w) != 0) __builtin_trap();
      } else {
        const auto left = static_cast<std::size_t>(v.x1);
        const auto right = static_cast<std::size_t>(v.x2) + 1;
        if (std::memcmp(now + row, was + row, left) != 0) __builtin_trap();
        if (std::memcmp(now + row + right, was + row + right, w - right) != 0) __builtin_trap();
      }
    }
    std::uint8_t bits = 0;
    for (const std::uint8_t p : s.pixels()) bits |= p;
    if ((bits & ~mask) != 0) __builtin_trap();
  }
  return 0;
}
