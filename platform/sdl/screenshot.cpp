#include "platform/sdl/screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/system.h"

namespace slots {

namespace fs = std::filesystem;

namespace {

// The most names tried before a picture is given up as unsaveable.
constexpr int kMostNames = 1000;

}  // namespace

std::string PictureStem(const std::string& program, const std::tm& when) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &when);
  return program + "-" + stamp;
}

SavedPicture SavePng(const fs::path& folder, const std::string& stem, int width, int height,
                     std::span<const std::uint8_t> rgb) {
  SavedPicture saved;
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    saved.problem = "no picture to save";
    return saved;
  }
  // A name is taken only when no file has it, so nothing is overwritten, not even a file
  // that appears between two tries.
  std::FILE* file = nullptr;
  for (int n = 1; n <= kMostNames && file == nullptr; ++n) {
    std::string name = stem;
    if (n > 1) name += '-' + std::to_string(n);
    name += ".png";
    saved.path = folder / name;
    const system::NewFile created = system::CreateNewFile(saved.path);
    if (!created.problem.empty()) {
      saved.problem = created.problem;
      return saved;
    }
    file = created.file;
  }
  if (file == nullptr) {
    saved.problem = "every name for it is taken";
    return saved;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  const bool written =
      png_image_write_to_stdio(&image, file, 0, rgb.data(), width * 3, nullptr) != 0;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    saved.problem = written ? std::strerror(errno) : image.message;
    std::error_code error;
    fs::remove(saved.path, error);
  }
  png_image_free(&image);
  return saved;
}

}  // namespace slots
