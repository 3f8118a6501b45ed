#pragma once
// Saved pictures of the four-colour screen: a 7-byte header (byte 0 is 253; bytes 1-4 a
// segment and an offset, unused; bytes 5-6 the little-endian data length L) followed by L
// bytes that are copied to the start of the 16384-byte display memory. That memory holds
// 80 bytes per pixel row, 4 pixels per byte with the leftmost in the two highest bits,
// even rows y at 80*(y/2) and odd rows at 8192 + 80*((y-1)/2).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace slots {

inline constexpr int kPictureHeaderBytes = 7;
inline constexpr int kPictureMemoryBytes = 16384;
inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 200;
// The data of a whole screen: the even rows' bank, the gap after it, the odd rows' bank.
inline constexpr int kWholePictureBytes = 8192 + 8000;

// What a picture must cover: any start of the display memory, however short, or the whole
// screen (a picture the program draws over, which must leave nothing of the screen before).
enum class PictureCover : std::uint8_t { Any, WholeScreen };

// What makes `file` unusable as a picture ("is cut short: ...", to follow the file's
// name), or "" when it is one: first byte not 253, header incomplete, a length above
// 16384 bytes, fewer data bytes than the header announces; for the whole screen also a
// length below kWholePictureBytes.
std::string PictureFault(std::span<const std::uint8_t> file,
                         PictureCover cover = PictureCover::Any);

// The bytes of a picture file as the screen reads them: at most the header and the largest
// length a header can state. `fault` says why they cannot be used ("cannot be opened
// (No such file or directory)" or PictureFault's answer), "" when they can.
struct PictureFile {
  std::vector<std::uint8_t> bytes;
  std::string fault;
};
PictureFile ReadPictureFile(const std::string& file_name, PictureCover cover = PictureCover::Any);

// Applies the bytes of a picture file to `pixels`, the 320x200 indexed pixels (colours
// 0..3) of the four-colour screen: they are encoded into display memory, the file's data
// bytes overwrite its start, and the memory is decoded back. A file that is not a picture
// Fail()s with a report naming `file_name` and its PictureFault for `cover`; `pixels` is
// then unchanged.
void ApplyScreenPicture(std::span<const std::uint8_t> file, std::string_view file_name,
                        std::span<std::uint8_t> pixels, PictureCover cover = PictureCover::Any);

// The screen `pixels` (320x200, colours 0..3) with the picture file `file_name` laid over
// them (ApplyScreenPicture), for the screen to show (Screen::ShowPicture). A file that
// cannot be read, or is not a picture for `cover`, is a ProgramError naming it.
std::vector<std::uint8_t> LoadPicture(const std::string& file_name,
                                      std::span<const std::uint8_t> pixels,
                                      PictureCover cover = PictureCover::Any);

// The picture file of the whole screen `pixels` (320x200, colours 0..3): the header with
// `segment`, `offset` and the length kWholePictureBytes, then the display memory up to the
// end of the odd rows.
std::vector<std::uint8_t> EncodeScreenPicture(std::span<const std::uint8_t> pixels,
                                              std::uint16_t segment = 0xB800,
                                              std::uint16_t offset = 0);

}  // namespace slots
