#pragma once
// Where slots-c finds its cabinet picture: in the current folder, as the period program
// did, and when it is not there beside the program itself, so that the program started from
// any folder finds the picture that comes with it. The picture is read and checked before
// the window opens, so an unusable one stops the program with one clear line instead of a
// half-drawn screen.

#include <filesystem>
#include <string>

namespace slots::edition_c {

inline constexpr char kCabinetPictureName[] = "SETCGA";

// The cabinet picture in `current_folder`, or when it is not there in `program_folder`
// (none when empty or the same folder), read and checked as the screen loads it. Gives its
// path. When neither folder has it, or the one found cannot be used, throws ProgramError
// with one line that names the file, what is wrong and the folders looked in.
std::string FindCabinetPicture(const std::filesystem::path& current_folder,
                               const std::filesystem::path& program_folder);

// The same for the current folder and the folder of the running program.
std::string FindCabinetPicture();

}  // namespace slots::edition_c
