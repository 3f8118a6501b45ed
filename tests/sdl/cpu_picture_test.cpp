// The picture the processor draws, on its own: a change of one pixel of the screen, the
// smallest update there is, redraws exactly the part of the picture that shows it.

#include "platform/sdl/cpu_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace slots {
namespace {

constexpr std::array<std::uint32_t, 16> kColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct Picture {
  int w = 0;
  int h = 0;
  std::vector<std::uint32_t> pixels;
};

// The whole picture of `screen` as `cpu` draws it.
Picture Whole(CpuPicture& cpu, const std::vector<std::uint8_t>& screen) {
  Picture p{cpu.width(), cpu.height(), {}};
  p.pixels.assign(static_cast<std::size_t>(p.w) * p.h, 0);
  const auto [top, bottom] = cpu.RowsShowing(0, 0);
  const auto [left, right] = cpu.ColumnsShowing(0, 0);
  cpu.Draw(screen.data(), kColours, top, bottom, left, right, p.pixels.data(), p.w);
  return p;
}

TEST(CpuPicture, OnePixelChangedRedrawsJustThePartThatShowsIt) {
  struct Size {
    int screen_w, screen_h, picture_w, picture_h;
  };
  const Size sizes[] = {
      {640, 350, 1067, 800},   // fractional both ways: rows and columns blend
      {640, 350, 640, 350},    // one to one
      {720, 348, 1440, 1044},  // whole factors
      {320, 200, 700, 437},    // edition C's screen
  };
  for (const Look look : {Look::Sharp, Look::Smooth, Look::Scanlines}) {
    for (const Size& size : sizes) {
      CpuPicture cpu;
      ASSERT_TRUE(cpu.Fit(size.screen_w, size.screen_h, size.picture_w, size.picture_h, look));
      std::vector<std::uint8_t> screen(static_cast<std::size_t>(size.screen_w) * size.screen_h);
      unsigned seed = 11;
      for (auto& p : screen) {
        seed = seed * 1103515245u + 12345u;
        p = static_cast<std::uint8_t>((seed >> 16) % 16);
      }
      const Picture before = Whole(cpu, screen);
      const int last_x = size.screen_w - 1;
      const int last_y = size.screen_h - 1;
      for (const auto [x, y] : std::vector<std::array<int, 2>>{
               {0, 0}, {1, 1}, {last_x / 2, last_y / 2}, {last_x - 1, 7}, {last_x, last_y}}) {
        SCOPED_TRACE(std::string(NameOf(look)) + " " + std::to_string(size.screen_w) + "x" +
                     std::to_string(size.screen_h) + " shown " + std::to_string(size.picture_w) +
                     "x" + std::to_string(size.picture_h) + ", pixel " + std::to_string(x) + "," +
                     std::to_string(y));
        std::vector<std::uint8_t> changed = screen;
        std::uint8_t& pixel = changed[static_cast<std::size_t>(y) * size.screen_w + x];
        pixel = static_cast<std::uint8_t>((pixel + 8) % 16);
        const Picture after = Whole(cpu, changed);

        // Only the rows and columns of the picture that show the pixel are drawn: at most
        // as many as a pixel is shown over (twice as many where its neighbours blend in
        // linearly all the way, smooth), and one more where its edges blend.
        const auto [top, bottom] = cpu.RowsShowing(y, y + 1);
        const auto [left, right] = cpu.ColumnsShowing(x, x + 1);
        const int spread = look == Look::Smooth ? 2 : 1;
        EXPECT_GE(bottom - top, 1);
        EXPECT_GE(right - left, 1);
        EXPECT_LE(bottom - top,
                  spread * ((size.picture_h + size.screen_h - 1) / size.screen_h) + 1);
        EXPECT_LE(right - left,
                  spread * ((size.picture_w + size.screen_w - 1) / size.screen_w) + 1);
        Picture drawn = before;
        cpu.Draw(changed.data(), kColours, top, bottom, left, right, drawn.pixels.data(), drawn.w);
        // And that is the whole picture of the changed screen.
        std::size_t wrong = 0;
        std::size_t first_wrong = 0;
        for (std::size_t i = 0; i < drawn.pixels.size(); ++i) {
          if (drawn.pixels[i] != after.pixels[i] && wrong++ == 0) first_wrong = i;
        }
        EXPECT_EQ(wrong, 0u) << "first at " << first_wrong % drawn.w << "," << first_wrong / drawn.w
                             << " of rows " << top << ".." << bottom << ", columns " << left << ".."
                             << right;
      }
    }
  }
}

}  // namespace
}  // namespace slots
