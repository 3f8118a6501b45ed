// program_icons: writes the icons of the three programs at every size of the desktop's
// icon theme, as the programs draw them for their windows (programs/icon.h):
//
//   program_icons FOLDER
//
// gives FOLDER/hicolor/NxN/apps/slots-a.png (and slots-b, slots-c) for each size N, and the
// web page's icons, FOLDER/web/slots-a-N.png for each size N its manifests name, the
// maskable ones FOLDER/web/slots-a-maskable-N.png and the touch icon slots-a-180.png.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "casino/editions.h"
#include "edition_c/edition.h"
#include "platform/scripted/scripted_machine.h"
#include "programs/icon.h"

namespace {

void WriteIcon(const slots::Icon& icon, const std::filesystem::path& file) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(icon.rgba.size() / 4 * 3);
  for (std::size_t i = 0; i < icon.rgba.size(); i += 4) {
    rgb.insert(rgb.end(), icon.rgba.begin() + static_cast<std::ptrdiff_t>(i),
               icon.rgba.begin() + static_cast<std::ptrdiff_t>(i) + 3);
  }
  std::filesystem::create_directories(file.parent_path());
  slots::WritePng(file.string(), icon.size, icon.size, rgb.data());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: program_icons FOLDER\n");
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    const std::pair<const char*, const slots::Edition*> programs[] = {
        {"slots-a", &slots::EditionA()},
        {"slots-b", &slots::EditionB()},
        {"slots-c", &slots::EditionC()},
    };
    for (const int size : slots::kIconSizes) {
      const std::filesystem::path apps =
          folder / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
      for (const auto& [program, edition] : programs) {
        WriteIcon(slots::EditionIcon(*edition, size), apps / (std::string(program) + ".png"));
      }
    }
    for (const auto& [program, edition] : programs) {
      const slots::Edition& record = *edition;
      const auto draw = [&record](int size) { return slots::EditionIcon(record, size); };
      const std::filesystem::path web = folder / "web";
      const std::string name = program;
      for (const int size : slots::kWebIconSizes) {
        WriteIcon(draw(size), web / (name + "-" + std::to_string(size) + ".png"));
      }
      for (const int size : slots::kWebMaskableSizes) {
        WriteIcon(slots::Padded(draw(slots::MaskableArtSize(size)), size),
                  web / (name + "-maskable-" + std::to_string(size) + ".png"));
      }
      const int touch = slots::kTouchIconSize;
      WriteIcon(slots::Padded(draw(slots::TouchIconArtSize(touch)), touch),
                web / (name + "-" + std::to_string(touch) + ".png"));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "program_icons: %s\n", error.what());
    return 1;
  }
  return 0;
}
