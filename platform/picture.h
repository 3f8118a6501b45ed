#pragma once
// Saved pictures of the four-colour screen: a 7-byte header (byte 0 is 253; bytes 1-4 a
// segment and an offset, unused; bytes 5-6 the little-endian data length L) followed by L
// bytes that are copied to the start of the 16384-byte display memory. That memory holds
// 80 bytes per pixel row, 4 pixels per byte with the leftmost in the two highest bits,
// even rows y at 80*(y/2) and odd rows at 8192 + 80*((y-1)/2).

#include <cstdint>
#include <span>
#include <string_view>

namespace slots {

inline constexpr int kPictureHeaderBytes = 7;
inline constexpr int kPictureMemoryBytes = 16384;
inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 200;

// Applies the bytes of a picture file to `pixels`, the 320x200 indexed pixels (colours
// 0..3) of the four-colour screen: they are encoded into display memory, the file's data
// bytes overwrite its start, and the memory is decoded back. A file that is not a picture
// (first byte not 253, header incomplete, a length above 16384 bytes, fewer data bytes
// than the header announces) Fail()s with a report naming `file_name`; `pixels` is then
// unchanged.
void ApplyScreenPicture(std::span<const std::uint8_t> file, std::string_view file_name,
                        std::span<std::uint8_t> pixels);

}  // namespace slots
