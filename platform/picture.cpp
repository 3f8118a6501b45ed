// Saved pictures of the four-colour screen: reading, checking, decoding and writing them.

#include "platform/picture.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/error.h"

namespace slots {

namespace {

constexpr int kBytesPerRow = kPictureWidth / 4;
// The even rows fill 100 x 80 = 8000 bytes, so 192 unused bytes lie between their end and this
// bank.
constexpr int kOddBank = 8192;
// The largest file that can hold a picture: the header and the largest length it can state.
constexpr std::size_t kLargestFile = kPictureHeaderBytes + 65535;

using DisplayMemory = std::array<std::uint8_t, kPictureMemoryBytes>;

// Row 3 starts at 8192 + 80 * 1 = 8272. The last row, 199, starts at 16112 and ends at byte 16191,
// just inside kWholePictureBytes.
std::size_t RowOffset(int y) {
  return static_cast<std::size_t>((y % 2 == 0) ? kBytesPerRow * (y / 2)
                                               : kOddBank + kBytesPerRow * ((y - 1) / 2));
}

// The conversions below index 64000 pixels without checking, so the public functions call this
// first. It compares the count only, not the shape.
void CheckScreenSize(std::span<const std::uint8_t> pixels, const char* operation) {
  if (pixels.size() != static_cast<std::size_t>(kPictureWidth) * kPictureHeight) {
    Fail(operation, "the screen is not 320x200");
  }
}

// The display memory that shows `pixels`; the bytes between the two banks of rows are not
// shown and stay zero.
DisplayMemory PixelsToMemory(std::span<const std::uint8_t> pixels) {
  DisplayMemory memory{};
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::uint8_t* in = &pixels[static_cast<std::size_t>(y) * kPictureWidth];
    std::uint8_t* out = &memory[RowOffset(y)];
    for (int b = 0; b < kBytesPerRow; ++b, in += 4) {
      // Pixels 1, 2, 3, 0 pack to binary 01101100, 0x6C. The mask keeps a colour above 3 from
      // spilling into its neighbours' bits.
      out[b] = static_cast<std::uint8_t>((in[0] & 3) << 6 | (in[1] & 3) << 4 | (in[2] & 3) << 2 |
                                         (in[3] & 3));
    }
  }
  return memory;
}

void MemoryToPixels(const DisplayMemory& memory, std::span<std::uint8_t> pixels) {
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::uint8_t* in = &memory[RowOffset(y)];
    std::uint8_t* out = &pixels[static_cast<std::size_t>(y) * kPictureWidth];
    for (int b = 0; b < kBytesPerRow; ++b) {
      // Shifts by 6, 4, 2 and 0 take the leftmost pixel first, so 0x6C gives back 1, 2, 3, 0.
      for (int i = 0; i < 4; ++i) *out++ = (in[b] >> (6 - 2 * i)) & 3;
    }
  }
}

// Reads bytes 5 and 6 unchecked: call it only once the file is known to hold its whole header.
std::size_t DataLength(std::span<const std::uint8_t> file) {
  return file[5] | (static_cast<std::size_t>(file[6]) << 8);
}

// The player reads this: it names the file and what is wrong with it.
[[noreturn]] void BadPicture(std::string_view file_name, const std::string& fault) {
  throw ProgramError("the picture \"" + std::string(file_name) + "\" " + fault);
}

}  // namespace

// The order of the checks matters: each one makes the next safe to evaluate, from the first byte
// to the header and then the length. Bytes beyond the announced length are accepted and ignored.
std::string PictureFault(std::span<const std::uint8_t> file, PictureCover cover) {
  if (file.empty()) return "is empty, not a saved picture";
  if (file[0] != 253) {
    return "is not a saved picture (its first byte is " + std::to_string(file[0]) + ", not 253)";
  }
  if (file.size() < kPictureHeaderBytes) return "ends inside its 7-byte header";
  const std::size_t length = DataLength(file);
  // This limit is what keeps the copy in ApplyScreenPicture inside the display memory.
  if (length > kPictureMemoryBytes) {
    return "announces " + std::to_string(length) + " bytes of picture, more than the " +
           std::to_string(kPictureMemoryBytes) + " bytes of display memory";
  }
  const std::size_t present = file.size() - kPictureHeaderBytes;
  if (present < length) {
    return "is cut short: it holds " + std::to_string(present) + " of the " +
           std::to_string(length) + " picture bytes its header announces";
  }
  if (cover == PictureCover::WholeScreen && length < kWholePictureBytes) {
    return "is too short for the screen: its header announces " + std::to_string(length) +
           " picture bytes, fewer than the " + std::to_string(kWholePictureBytes) +
           " of a whole screen";
  }
  return {};
}

PictureFile ReadPictureFile(const std::string& file_name, PictureCover cover) {
  PictureFile result;
  // Cleared so that the message cannot report an error left over from an earlier call.
  errno = 0;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(file_name.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) {
    result.fault = "cannot be opened (" + std::string(std::strerror(errno)) + ")";
    return result;
  }
  // Makes room for the largest usable file, then shrinks to the bytes actually read. A longer file
  // is cut off here without harm, since its header cannot announce more than 65535 bytes.
  result.bytes.resize(kLargestFile);
  result.bytes.resize(std::fread(result.bytes.data(), 1, result.bytes.size(), file.get()));
  // A short read alone may just be the end of the file; only the stream's error flag tells a
  // failed read apart.
  if (std::ferror(file.get())) {
    result.fault = "cannot be read (" + std::string(std::strerror(errno)) + ")";
    return result;
  }
  result.fault = PictureFault(result.bytes, cover);
  return result;
}

void ApplyScreenPicture(std::span<const std::uint8_t> file, std::string_view file_name,
                        std::span<std::uint8_t> pixels, PictureCover cover) {
  // Both this check and the size check come before the first write, so a refused picture leaves
  // the pixels as they were.
  if (const std::string fault = PictureFault(file, cover); !fault.empty()) {
    BadPicture(file_name, fault);
  }
  CheckScreenSize(pixels, "ApplyScreenPicture");
  // Starting from the current screen lets a short picture keep what it does not cover: 80 data
  // bytes replace row 0 alone, and 8000 replace the even rows but no odd one.
  DisplayMemory memory = PixelsToMemory(pixels);
  std::copy_n(file.begin() + kPictureHeaderBytes, DataLength(file), memory.begin());
  MemoryToPixels(memory, pixels);
}

std::vector<std::uint8_t> EncodeScreenPicture(std::span<const std::uint8_t> pixels,
                                              std::uint16_t segment, std::uint16_t offset) {
  CheckScreenSize(pixels, "EncodeScreenPicture");
  const DisplayMemory memory = PixelsToMemory(pixels);
  std::vector<std::uint8_t> file(kPictureHeaderBytes + kWholePictureBytes);
  file[0] = 253;
  file[1] = static_cast<std::uint8_t>(segment & 0xFF);
  file[2] = static_cast<std::uint8_t>(segment >> 8);
  file[3] = static_cast<std::uint8_t>(offset & 0xFF);
  file[4] = static_cast<std::uint8_t>(offset >> 8);
  // The length 16192 is 0x3F40, stored low byte first as 0x40, 0x3F, the order DataLength reads.
  file[5] = kWholePictureBytes & 0xFF;
  file[6] = kWholePictureBytes >> 8;
  std::copy_n(memory.begin(), kWholePictureBytes, file.begin() + kPictureHeaderBytes);
  return file;
}

std::vector<std::uint8_t> LoadPicture(const std::string& file_name,
                                      std::span<const std::uint8_t> pixels, PictureCover cover) {
  const PictureFile file = ReadPictureFile(file_name, cover);
  if (!file.fault.empty()) BadPicture(file_name, file.fault);
  // Works on a copy, so the caller's pixels stay untouched and it decides when to show the result.
  std::vector<std::uint8_t> shown(pixels.begin(), pixels.end());
  ApplyScreenPicture(file.bytes, file_name, shown, cover);
  return shown;
}

}  // namespace slots
