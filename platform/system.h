#pragma once
// What the operating system gives the programs, in one place: the program's own folder,
// where settings and pictures are kept, writing a small file whole, creating a file without
// overwriting one, the local time. One implementation per system (platform/posix/,
// platform/windows/), chosen by the build; nothing else in the code base includes a header
// of the operating system, but for the Linux desktop's own quirks in platform/sdl/linux/.

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace slots::system {

// The folder that holds the running program's file; empty when the system cannot tell.
std::filesystem::path ProgramFolder();

// The folder this system keeps a user's settings for the programs in: on Linux
// $XDG_CONFIG_HOME/slots (an absolute path), else ~/.config/slots; on Windows
// %APPDATA%\slots. None when the environment names no home for them.
std::optional<std::filesystem::path> SettingsFolder();

// The same folder as a player reads it in the programs' help: "$XDG_CONFIG_HOME/slots
// (or ~/.config/slots)" or "%APPDATA%\slots".
std::string SettingsFolderName();

// Where pictures the player saves go: the desktop's own pictures folder when there is one
// (on Linux $XDG_PICTURES_DIR, then ~/Pictures; on Windows the user's Pictures folder),
// else the current folder.
std::filesystem::path PicturesFolder();

// The pictures folder as a player reads it in the programs' help (lines after the first
// begin with two spaces).
std::string PicturesFolderName();

// A path as text for a message, in UTF-8 whatever the system's own encoding.
std::string PathText(const std::filesystem::path& path);

// A small file read whole.
struct FileText {
  std::string text;
  bool missing = false;  // no file by that name (not a problem: nothing kept yet)
  std::string problem;   // why it could not be read; "" when read (or missing)
};

// Reads `path` whole when it is a regular file of at most `largest` bytes. A named pipe,
// a device or a folder is refused without being opened for reading, so nothing blocks.
FileText ReadSmallFile(const std::filesystem::path& path, std::size_t largest);

// Writes `text` as the whole content of `path`: into a new file beside it, flushed to the
// disk, which then takes the place of the old one in one step, so that a reader sees the
// old file or the new one, never a part. "" when written, else the problem; on a problem
// nothing is left behind but the file as it was.
std::string WriteFileWhole(const std::filesystem::path& path, std::string_view text);

// A file created for writing, only when no file has its name.
struct NewFile {
  std::FILE* file = nullptr;  // open for writing in binary; the caller closes it
  bool taken = false;         // a file of that name exists: nothing was opened
  std::string problem;        // why it could not be created otherwise
};

// Creates `path` for writing; an existing file is never opened or overwritten, not even
// one that appears at the same moment.
NewFile CreateNewFile(const std::filesystem::path& path);

// The broken-down local time of `when`.
std::tm LocalTime(std::time_t when);

// Gives the memory freed back to the system, where the C library keeps it for later (a
// huge window's pixels, freed when it is made small again).
void ReturnFreedMemory();

}  // namespace slots::system
