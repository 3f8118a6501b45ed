// The programs' icon: each edition's seven, shown at the 4:3 shape of its screen, framed,
// at every size of the desktop theme, padded for launchers that cut icons to their own
// shape; and the icon files of the build are that drawing.

#include "programs/icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "casino/editions.h"
#include "edition_c/edition.h"
#include "platform/scripted/scripted_machine.h"

namespace slots {
namespace {

std::uint32_t At(const Icon& icon, int x, int y) {
  const std::uint8_t* p = &icon.rgba[(static_cast<std::size_t>(y) * icon.size + x) * 4];
  return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

struct ProgramIcon {
  const char* program;
  std::function<Icon(int)> draw;
  std::uint32_t cell;   // the colour around the seven
  std::uint32_t seven;  // the seven's own colour
  double shown_aspect;  // how much wider than tall a screen pixel shows at 4:3
};

const ProgramIcon kEditions[] = {
    {"slots-a", [](int size) { return EditionIcon(EditionA(), size); }, 0xAAAAAA, 0xAA0000,
     (4.0 / 640) / (3.0 / 350)},
    {"slots-b", [](int size) { return EditionIcon(EditionB(), size); }, 0xFFB400, 0x0C0700,
     (4.0 / 720) / (3.0 / 348)},
    {"slots-c", [](int size) { return EditionIcon(EditionC(), size); }, 0x55FFFF, 0xFF55FF,
     (4.0 / 320) / (3.0 / 200)},
};

TEST(ProgramIcon, EachSizeIsAFramedSevenInTheCellsColours) {
  for (const ProgramIcon& e : kEditions) {
    for (const int size : kIconSizes) {
      SCOPED_TRACE(std::string(e.program) + " at " + std::to_string(size));
      const Icon icon = e.draw(size);
      ASSERT_EQ(icon.size, size);
      ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(size) * size * 4);
      for (std::size_t i = 3; i < icon.rgba.size(); i += 4) ASSERT_EQ(icon.rgba[i], 255);
      // The frame: a dark rim all round, inside it the gold band.
      const std::uint32_t rim = At(icon, 0, 0);
      for (int i = 0; i < size; ++i) {
        for (const auto& [x, y] :
             {std::pair{i, 0}, std::pair{i, size - 1}, std::pair{0, i}, std::pair{size - 1, i}}) {
          ASSERT_EQ(At(icon, x, y), rim) << x << "," << y;
        }
      }
      EXPECT_LT((rim >> 16) + ((rim >> 8) & 0xFF) + (rim & 0xFF), 0x60u);
      int depth = 0;
      while (depth < size / 2 && At(icon, size / 2, depth) == rim) ++depth;
      const std::uint32_t band = At(icon, size / 2, depth);
      EXPECT_NE(band, e.cell);
      EXPECT_GT(band >> 16, 0xC0u);   // gold: much red,
      EXPECT_LT(band & 0xFF, 0x80u);  // little blue
      // The window: mostly the cell's colour, with the seven in it.
      int cell = 0, seven = 0, marked = 0;
      for (int y = size / 8; y < size - size / 8; ++y) {
        for (int x = size / 8; x < size - size / 8; ++x) {
          cell += At(icon, x, y) == e.cell;
          seven += At(icon, x, y) == e.seven;
          marked += At(icon, x, y) != e.cell;
        }
      }
      const int window = (size - size / 4) * (size - size / 4);
      EXPECT_GT(cell, window / 3);
      EXPECT_GT(marked, window / 12);
      // Small icons show the thin seven mostly in shades between the colours.
      if (size >= 32) {
        EXPECT_GT(seven, window / 50);
      }
    }
  }
}

TEST(ProgramIcon, TheSevenKeepsTheShapeItShowsOnTheScreen) {
  for (const ProgramIcon& e : kEditions) {
    SCOPED_TRACE(e.program);
    // The seven's extent in the largest icon.
    const Icon icon = e.draw(256);
    int x1 = 256, y1 = 256, x2 = -1, y2 = -1;
    for (int y = 24; y < 232; ++y) {
      for (int x = 24; x < 232; ++x) {
        if (At(icon, x, y) != e.seven) continue;
        x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
      }
    }
    ASSERT_GT(x2, x1);
    // The seven's extent on the screen in pixels, from the golden cell of its symbol.
    const RgbImage golden =
        ReadPng(std::string(SLOTS_SOURCE_DIR) + "/tests/golden/symbols/" + e.program[6] + "_7.png");
    int gx1 = golden.width, gy1 = golden.height, gx2 = -1, gy2 = -1;
    for (int y = 0; y < golden.height; ++y) {
      for (int x = 0; x < golden.width; ++x) {
        const std::uint8_t* p = &golden.rgb[(static_cast<std::size_t>(y) * golden.width + x) * 3];
        const std::uint32_t c = static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
        if (c != e.seven) continue;
        gx1 = std::min(gx1, x), gy1 = std::min(gy1, y), gx2 = std::max(gx2, x),
        gy2 = std::max(gy2, y);
      }
    }
    ASSERT_GT(gx2, gx1);
    const double icon_ratio = double(x2 - x1 + 1) / (y2 - y1 + 1);
    const double shown_ratio = double(gx2 - gx1 + 1) / (gy2 - gy1 + 1) * e.shown_aspect;
    EXPECT_NEAR(icon_ratio / shown_ratio, 1.0, 0.05)
        << "icon " << icon_ratio << ", on the screen " << shown_ratio;
    // Large: the seven fills most of the window one way.
    EXPECT_GT(std::max(x2 - x1, y2 - y1), 140);
  }
}

// For launchers that cut an icon to a shape of their own: a maskable icon keeps its framed
// seven within the central circle of 80 % of the width, a touch icon clear of corners
// rounded with a quarter of the width; the rest is the frame's rim. The frame's gold comes
// close to the cut, so the seven is no smaller than it has to be.
TEST(ProgramIcon, PaddedIconsKeepTheFramedSevenWithinWhatLaunchersKeep) {
  struct Cut {
    const char* what;
    int size;
    int art;
    std::function<double(double, double)> outside;  // > 0: (x, y) is cut away
  };
  const auto circle = [](int size) {
    return [size](double x, double y) {
      return std::hypot(x - size / 2.0, y - size / 2.0) - 0.4 * size;
    };
  };
  const auto rounded = [](int size) {
    return [size](double x, double y) {
      const double r = size / 4.0;
      const double dx = std::max(0.0, std::max(r - x, x - (size - r)));
      const double dy = std::max(0.0, std::max(r - y, y - (size - r)));
      return dx > 0 && dy > 0 ? std::hypot(dx, dy) - r : -1.0;
    };
  };
  std::vector<Cut> cuts;
  for (const int size : kWebMaskableSizes) {
    cuts.push_back({"maskable", size, MaskableArtSize(size), circle(size)});
  }
  cuts.push_back(
      {"touch", kTouchIconSize, TouchIconArtSize(kTouchIconSize), rounded(kTouchIconSize)});
  for (const ProgramIcon& e : kEditions) {
    for (const Cut& cut : cuts) {
      SCOPED_TRACE(std::string(e.program) + " " + cut.what + " at " + std::to_string(cut.size));
      const Icon icon = Padded(e.draw(cut.art), cut.size);
      ASSERT_EQ(icon.size, cut.size);
      const std::uint32_t rim = At(icon, 0, 0);
      double closest_gold = cut.size;  // how far inside the cut the gold comes
      for (int y = 0; y < cut.size; ++y) {
        for (int x = 0; x < cut.size; ++x) {
          const double outside = cut.outside(x + 0.5, y + 0.5);
          const std::uint32_t c = At(icon, x, y);
          if (outside > -0.75) {
            ASSERT_EQ(c, rim) << x << "," << y << " lies where the cut goes";
          }
          if ((c >> 16) > 0xC0 && (c & 0xFF) < 0x80)
            closest_gold = std::min(closest_gold, -outside);
        }
      }
      EXPECT_LT(closest_gold, 0.04 * cut.size);
    }
  }
}

TEST(ProgramIcon, TheBuildsIconFilesAreTheProgramsDrawing) {
  const std::string folder = SLOTS_ICON_FOLDER;
  for (const ProgramIcon& e : kEditions) {
    std::vector<std::pair<std::string, Icon>> files;
    for (const int size : kIconSizes) {
      files.emplace_back(folder + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                             "/apps/" + e.program + ".png",
                         e.draw(size));
    }
    const std::string web = folder + "/web/" + e.program;
    for (const int size : kWebIconSizes) {
      files.emplace_back(web + "-" + std::to_string(size) + ".png", e.draw(size));
    }
    for (const int size : kWebMaskableSizes) {
      files.emplace_back(web + "-maskable-" + std::to_string(size) + ".png",
                         Padded(e.draw(MaskableArtSize(size)), size));
    }
    files.emplace_back(web + "-" + std::to_string(kTouchIconSize) + ".png",
                       Padded(e.draw(TouchIconArtSize(kTouchIconSize)), kTouchIconSize));
    for (const auto& [file, icon] : files) {
      SCOPED_TRACE(file);
      const RgbImage png = ReadPng(file);
      const int size = icon.size;
      ASSERT_EQ(png.width, size);
      ASSERT_EQ(png.height, size);
      for (int i = 0; i < size * size; ++i) {
        ASSERT_EQ(png.rgb[i * 3], icon.rgba[i * 4]) << "pixel " << i;
        ASSERT_EQ(png.rgb[i * 3 + 1], icon.rgba[i * 4 + 1]) << "pixel " << i;
        ASSERT_EQ(png.rgb[i * 3 + 2], icon.rgba[i * 4 + 2]) << "pixel " << i;
      }
    }
  }
}

}  // namespace
}  // namespace slots
