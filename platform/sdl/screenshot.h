#pragma once
// Pictures of the window as the player sees it, saved as PNG files: the folder they go to,
// their names by program, date and time, and the writing, which never overwrites a file.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <span>
#include <string>

namespace slots {

// "slots-a-2026-12-18-10-15-42" for the program "slots-a" at that local time.
std::string PictureStem(const std::string& program, const std::tm& when);

// A picture saved, or what kept it from being saved.
struct SavedPicture {
  std::filesystem::path path;  // the file written
  std::string problem;         // "" when it was written
};

// Writes `rgb` (width x height pixels, 3 bytes each, row by row) as a PNG file
// `folder/stem.png`, or `stem-2.png`, `stem-3.png` ... when that name is taken; an
// existing file is never overwritten.
SavedPicture SavePng(const std::filesystem::path& folder, const std::string& stem, int width,
                     int height, std::span<const std::uint8_t> rgb);

}  // namespace slots
