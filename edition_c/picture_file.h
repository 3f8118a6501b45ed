#pragma once
// Where slots-c finds its cabinet picture: in the current folder, as the period program
// did; when it is not there, beside the program itself, so that the program started from
// any folder finds the picture the build puts next to it; and then in the data folder of
// an installed program, found from the program's own folder (../share/slots), so an
// installation moved to another prefix still finds its picture. The picture is read and
// checked before the window opens, so an unusable one stops the program with one clear
// line instead of a half-drawn screen.

#include <filesystem>
#include <string>
#include <vector>

namespace slots::edition_c {

inline constexpr char kCabinetPictureName[] = "SETCGA";

// One folder the picture is looked for in, and how a message names it: "the current
// folder /home/player".
struct PictureFolder {
  std::string what;
  std::filesystem::path folder;
  std::string Named() const { return what + " " + folder.string(); }
};

// The data folder of a program installed in `program_folder`: ../share/slots from it
// (as the install lays it out), without the dots.
std::filesystem::path DataFolder(const std::filesystem::path& program_folder);

// The folders looked in, in order: the current folder, the program's folder and the data
// folder; an empty one, or one that is the same as a folder before it, is left out.
std::vector<PictureFolder> PictureFolders(const std::filesystem::path& current_folder,
                                          const std::filesystem::path& program_folder,
                                          const std::filesystem::path& data_folder);
// The same for the current folder and the folder of the running program.
std::vector<PictureFolder> PictureFolders();

// The cabinet picture in the first of the folders that holds it, read and checked as the
// screen loads it: a picture that covers the whole screen. Gives its path. When no folder
// has it, or the one found cannot be used, throws ProgramError with one line that names
// the file, what is wrong and the folders looked in.
std::string FindCabinetPicture(const std::vector<PictureFolder>& folders);
// The same for the current folder, the program's folder (none when empty) and the data
// folder (none when empty).
std::string FindCabinetPicture(const std::filesystem::path& current_folder,
                               const std::filesystem::path& program_folder,
                               const std::filesystem::path& data_folder = {});
// The same for the folders of the running program.
std::string FindCabinetPicture();

}  // namespace slots::edition_c
