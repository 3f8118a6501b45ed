// Loading a saved picture onto the four-colour screen.

#include "platform/picture.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/screen.h"

namespace slots {

namespace {

constexpr int kBytesPerRow = kPictureWidth / 4;
constexpr int kOddBank = 8192;
// The largest file that can hold a picture: the header and the largest length it can state.
constexpr std::size_t kLargestFile = kPictureHeaderBytes + 65535;

std::size_t RowOffset(int y) {
  return static_cast<std::size_t>((y % 2 == 0) ? kBytesPerRow * (y / 2)
                                               : kOddBank + kBytesPerRow * ((y - 1) / 2));
}

[[noreturn]] void BadPicture(std::string_view file_name, const std::string& problem) {
  Fail("LoadScreenPicture", "\"" + std::string(file_name) + "\" " + problem);
}

}  // namespace

void ApplyScreenPicture(std::span<const std::uint8_t> file, std::string_view file_name,
                        std::span<std::uint8_t> pixels) {
  if (file.empty()) BadPicture(file_name, "is empty, not a saved picture");
  if (file[0] != 253) {
    BadPicture(file_name, "is not a saved picture (its first byte is " + std::to_string(file[0]) +
                              ", not 253)");
  }
  if (file.size() < kPictureHeaderBytes) {
    BadPicture(file_name, "ends inside its 7-byte header");
  }
  const std::size_t length = file[5] | (static_cast<std::size_t>(file[6]) << 8);
  if (length > kPictureMemoryBytes) {
    BadPicture(file_name, "announces " + std::to_string(length) +
                              " bytes of picture, more than the " +
                              std::to_string(kPictureMemoryBytes) + " bytes of display memory");
  }
  const std::size_t present = file.size() - kPictureHeaderBytes;
  if (present < length) {
    BadPicture(file_name, "is cut short: it holds " + std::to_string(present) + " of the " +
                              std::to_string(length) + " picture bytes its header announces");
  }
  if (pixels.size() != static_cast<std::size_t>(kPictureWidth) * kPictureHeight) {
    Fail("LoadScreenPicture", "the screen is not 320x200");
  }

  // The display memory as the screen shows it now; the bytes between the two banks of
  // rows are not shown and stay zero.
  std::array<std::uint8_t, kPictureMemoryBytes> memory{};
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::uint8_t* in = &pixels[static_cast<std::size_t>(y) * kPictureWidth];
    std::uint8_t* out = &memory[RowOffset(y)];
    for (int b = 0; b < kBytesPerRow; ++b, in += 4) {
      out[b] = static_cast<std::uint8_t>((in[0] & 3) << 6 | (in[1] & 3) << 4 | (in[2] & 3) << 2 |
                                         (in[3] & 3));
    }
  }

  std::copy_n(file.begin() + kPictureHeaderBytes, length, memory.begin());

  for (int y = 0; y < kPictureHeight; ++y) {
    const std::uint8_t* in = &memory[RowOffset(y)];
    std::uint8_t* out = &pixels[static_cast<std::size_t>(y) * kPictureWidth];
    for (int b = 0; b < kBytesPerRow; ++b) {
      for (int i = 0; i < 4; ++i) *out++ = (in[b] >> (6 - 2 * i)) & 3;
    }
  }
}

void Screen::LoadScreenPicture(const std::string& file_name) {
  if (profile_->id != ProfileId::C) {
    Fail("LoadScreenPicture", "saved pictures exist only on the four-colour screen");
  }
  std::ifstream in(file_name, std::ios::binary);
  if (!in.is_open()) BadPicture(file_name, "cannot be opened");
  std::vector<std::uint8_t> bytes(kLargestFile);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  ApplyScreenPicture(bytes, file_name, pixels_);
  ++generation_;
}

}  // namespace slots
