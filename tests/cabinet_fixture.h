#pragma once
// A plain cabinet picture for edition C's scenarios: the cabinet's cyan everywhere and the
// six payline lamps (black outlines, white inside), so that whatever the game draws over
// it stands out.

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "edition_c/layout.h"
#include "platform/picture.h"
#include "platform/screen.h"

namespace slots::scenario {

// A file removed when the test program ends.
struct TemporaryFile {
  std::string path;
  ~TemporaryFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

inline const std::string& PlainCabinetPicture() {
  static const TemporaryFile picture{[] {
    Screen screen;
    screen.OpenScreen(ProfileId::C);
    screen.SetViewport(0, 0, 319, 199, edition_c::kCyan);
    const Rect& v = edition_c::kLampViewport;
    screen.SetViewport(v.x1, v.y1, v.x2, v.y2);
    for (int coin = 1; coin <= 3; ++coin) {
      const edition_c::LampPair lamps = edition_c::LampsOfCoin(coin);
      for (const edition_c::Triangle& t : {lamps.left, lamps.right}) {
        screen.DrawLine(t.tip.x, t.tip.y, t.upper.x, t.upper.y, edition_c::kBlack);
        screen.DrawLine(t.upper.x, t.upper.y, t.lower.x, t.lower.y, edition_c::kBlack);
        screen.DrawLine(t.lower.x, t.lower.y, t.tip.x, t.tip.y, edition_c::kBlack);
        screen.FillArea(t.inside.x, t.inside.y, edition_c::kWhite, edition_c::kBlack);
      }
    }
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("slots-plain-cabinet-" + std::to_string(getpid())))
                                 .string();
    const std::vector<std::uint8_t> bytes = EncodeScreenPicture(screen.pixels());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return file;
  }()};
  return picture.path;
}

}  // namespace slots::scenario
