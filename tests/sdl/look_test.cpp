// The scanlines' rows of light: one band per line of the screen where the window's rows can
// show it, faint or none where they cannot, and never a slow beat across the picture.

#include "platform/sdl/look.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/sdl/scanline_bands.h"

namespace slots {
namespace {

// The slowest swing of the light: how much the mean light over a whole number of lines
// (sixteen rows or more, the rows shown as the pixels they are) differs along the picture.
// Bands that follow the lines leave that mean flat; a beat against the rows swings it.
int Swing(const std::vector<int>& lights, double rows_per_line) {
  const double span = rows_per_line * std::ceil(16 / rows_per_line);
  const auto whole = static_cast<std::size_t>(span);
  const double part = span - static_cast<double>(whole);
  double least = 256;
  double most = 0;
  for (std::size_t y = 0; y + whole + 1 <= lights.size(); ++y) {
    double sum = part * lights[y + whole];
    for (std::size_t i = 0; i < whole; ++i) sum += lights[y + i];
    least = std::min(least, sum / span);
    most = std::max(most, sum / span);
  }
  return static_cast<int>(std::lround(most - least));
}

struct Scale {
  const char* name;
  int lines;  // of the screen
  int rows;   // of the picture
};

TEST(ScanlinesTest, EachLineOfTheScreenIsOneBandAtTwiceAndThreeTimes) {
  // The three screens at two and three times their 4:3 picture, and at fractional scales.
  for (const Scale& s : std::vector<Scale>{{"slots-a 2x", 350, 960},
                                           {"slots-a 3x", 350, 1440},
                                           {"slots-b 2x", 348, 1080},
                                           {"slots-c 2x", 200, 480},
                                           {"slots-c 3x", 200, 720},
                                           {"slots-c 2.7x", 200, 648},
                                           {"slots-c 4.5x", 200, 1080},
                                           {"slots-c 8x", 200, 1920}}) {
    SCOPED_TRACE(s.name);
    const std::vector<int> lights = ScanlineLights(s.rows, s.lines);
    ASSERT_EQ(lights.size(), static_cast<std::size_t>(s.rows));
    EXPECT_NEAR(Bands(lights), s.lines, 3);
    // Lit bands keep (nearly) all the light; the gaps are clearly darker.
    EXPECT_GE(*std::max_element(lights.begin(), lights.end()), 240);
    EXPECT_LE(*std::min_element(lights.begin(), lights.end()), 180);
    EXPECT_LE(Swing(lights, static_cast<double>(s.rows) / s.lines), 6) << "a beat";
  }
}

TEST(ScanlinesTest, UnderAboutTwoRowsALineTheBandsFadeAndNeverBeat) {
  for (const Scale& s : std::vector<Scale>{{"slots-c 1.5x", 200, 360},
                                           {"slots-a 1.5x", 350, 720},
                                           {"slots-a 1x", 350, 480},
                                           {"slots-c 1x", 200, 240},
                                           {"slots-c 1.75x", 200, 420},
                                           {"one row a line", 200, 200}}) {
    SCOPED_TRACE(s.name);
    const std::vector<int> lights = ScanlineLights(s.rows, s.lines);
    // Faint or none: within a few levels of the full light.
    EXPECT_GE(*std::min_element(lights.begin(), lights.end()), 240);
    EXPECT_LE(Swing(lights, static_cast<double>(s.rows) / s.lines), 2) << "a beat";
  }
  // The fade is gradual: from two rows a line up the picture darkens steadily.
  double was = 256;
  for (int rows = 400; rows <= 560; rows += 8) {
    const std::vector<int> lights = ScanlineLights(rows, 200);
    double mean = 0;
    for (const int light : lights) mean += light;
    mean /= rows;
    EXPECT_LE(mean, was + 0.5) << rows << " rows";
    EXPECT_GE(mean, was - 12) << rows << " rows: a sudden step";
    was = mean;
  }
  EXPECT_LT(was, 200);
}

TEST(ScanlinesTest, NoRowsOrNoLinesGiveNoBands) {
  EXPECT_TRUE(ScanlineLights(0, 200).empty());
  EXPECT_EQ(ScanlineLights(3, 0), std::vector<int>(3, 256));
}

}  // namespace
}  // namespace slots
