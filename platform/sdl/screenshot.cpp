/*
 * Chooses a folder and a file name for a picture and writes the pixels there as a PNG. SavePng
 * first claims an unused name by creating the file, then hands the open descriptor to a stream for
 * libpng, and removes the file again if a later step fails. Failures come back as text in problem;
 * path may be set even then, so problem is what tells success.
 */
#include "platform/sdl/screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace slots {

namespace fs = std::filesystem;

namespace {

bool IsFolder(const char* path) {
  std::error_code error;
  // The error_code form makes a folder that cannot be examined count as absent instead of
  // throwing.
  return path != nullptr && path[0] == '/' && fs::is_directory(path, error);
}

// The most names tried before a picture is given up as unsaveable.
constexpr int kMostNames = 1000;

}  // namespace

fs::path PicturesFolder() {
  if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); IsFolder(pictures)) {
    return pictures;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    const fs::path folder = fs::path(home) / "Pictures";
    if (IsFolder(folder.c_str())) return folder;
  }
  std::error_code error;
  fs::path here = fs::current_path(error);
  return error ? fs::path(".") : here;
}

std::string PictureStem(const std::string& program, const std::tm& when) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &when);
  return program + "-" + stamp;
}

SavedPicture SavePng(const fs::path& folder, const std::string& stem, int width, int height,
                     std::span<const std::uint8_t> rgb) {
  SavedPicture saved;
  // The sizes are widened before multiplying, so that a large picture cannot overflow int; 2 x 2
  // pixels need exactly 12 bytes.
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    saved.problem = "no picture to save";
    return saved;
  }
  // O_EXCL: the name is taken only when no file has it, so nothing is overwritten, not even
  // a file that appears between two tries.
  int fd = -1;
  for (int n = 1; n <= kMostNames && fd < 0; ++n) {
    std::string name = stem;
    if (n > 1) name += '-' + std::to_string(n);
    name += ".png";
    saved.path = folder / name;
    fd = ::open(saved.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    // Only a taken name is worth another try; a missing folder or a denied permission would fail
    // for every number.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    saved.problem = std::strerror(errno);
    return saved;
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    // The stream did not take over the descriptor, so it is closed here, and the empty file goes
    // too.
    saved.problem = std::strerror(errno);
    ::close(fd);
    ::unlink(saved.path.c_str());
    return saved;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  const bool written =
      png_image_write_to_stdio(&image, file, 0, rgb.data(), width * 3, nullptr) != 0;
  // Closing writes out what the stream still buffers, so a full disk may show only here; the
  // picture counts as saved only after both steps succeed.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    saved.problem = written ? std::strerror(errno) : image.message;
    ::unlink(saved.path.c_str());
  }
  png_image_free(&image);
  return saved;
}

}  // namespace slots
