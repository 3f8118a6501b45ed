/*
 * Finds the cabinet picture by trying an ordered list of folders and settling on the first that
 * holds an entry of its name. The overloads feed one another: the one without arguments asks the
 * system for the folders, PictureFolders drops empty and repeated ones, and the one taking a list
 * searches and checks the file.
 */
#include "edition_c/picture_file.h"

#include <system_error>

#include "platform/error.h"
#include "platform/picture.h"
#include "platform/system.h"

// Where the install puts the data folder, from the folder of the programs; the build
// passes the layout it installs (see CMakeLists.txt).
#ifndef SLOTS_DATA_FROM_PROGRAM
#define SLOTS_DATA_FROM_PROGRAM "../share/slots"
#endif

namespace slots::edition_c {

namespace fs = std::filesystem;

namespace {

// Looks at the entry itself without following a link, so a dangling link counts as there:
// FindCabinetPicture then reports it as not a regular file instead of passing on to the next
// folder.
bool IsThere(const fs::path& file) {
  std::error_code error;
  return fs::exists(fs::symlink_status(file, error));
}

// The folder without dots and without a separator at the end: "a/./b/" is "a/b".
fs::path Normal(const fs::path& folder) {
  fs::path normal = folder.lexically_normal();
  // A separator at the end leaves an empty filename; a bare root such as "/" has no relative part
  // and is kept whole.
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

// Compares the spelling first, which works even for folders that do not exist; equivalent then
// recognises links and relative paths to one folder. If it fails, as when both are missing, it
// gives false and the two count as different.
bool SameFolder(const fs::path& a, const fs::path& b) {
  if (Normal(a) == Normal(b)) return true;
  std::error_code error;
  return fs::equivalent(a, b, error);
}

}  // namespace

fs::path DataFolder(const fs::path& program_folder) {
  if (program_folder.empty()) return {};
  return Normal(program_folder / SLOTS_DATA_FROM_PROGRAM);
}

std::vector<PictureFolder> PictureFolders(const fs::path& current_folder,
                                          const fs::path& program_folder,
                                          const fs::path& data_folder) {
  std::vector<PictureFolder> folders;
  const PictureFolder candidates[] = {{"the current folder", current_folder},
                                      {"the program's folder", program_folder},
                                      {"the data folder", data_folder}};
  for (const PictureFolder& candidate : candidates) {
    // An empty path would join to a bare file name and so search the current folder again under
    // another name.
    if (candidate.folder.empty()) continue;
    bool seen = false;
    for (const PictureFolder& earlier : folders)
      seen = seen || SameFolder(earlier.folder, candidate.folder);
    if (!seen) folders.push_back(candidate);
  }
  return folders;
}

std::vector<PictureFolder> PictureFolders() {
  std::error_code error;
  fs::path current = fs::current_path(error);
  if (error) current = ".";
  const fs::path program = system::ProgramFolder();
  return PictureFolders(current, program, DataFolder(program));
}

std::string FindCabinetPicture(const std::vector<PictureFolder>& folders) {
  if (folders.empty()) Fail("FindCabinetPicture", "no folder to look in");
  std::string looked_in;
  std::string not_there;
  for (const PictureFolder& place : folders) {
    looked_in += (looked_in.empty() ? "" : ", then in ") + place.Named();
    not_there += (not_there.empty() ? "it is not in " : ", nor in ") + place.Named();
    const fs::path file = place.folder / kCabinetPictureName;
    if (!IsThere(file)) continue;
    // A named pipe or a device would hold the program before any window, reading it.
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
      throw ProgramError("the cabinet picture " + file.string() +
                         " is not a regular file (looked for in " + looked_in + ")");
    }
    const PictureFile picture = ReadPictureFile(file.string(), PictureCover::WholeScreen);
    // A faulty picture ends the search here, even if a later folder holds a good one. On success
    // only the path is handed back; LoadCabinetPicture loads the file itself later.
    if (!picture.fault.empty()) {
      throw ProgramError("the cabinet picture " + file.string() + " " + picture.fault +
                         " (looked for in " + looked_in + ")");
    }
    return file.string();
  }
  throw ProgramError(std::string("cannot find the cabinet picture ") + kCabinetPictureName + ": " +
                     not_there);
}

std::string FindCabinetPicture(const fs::path& current_folder, const fs::path& program_folder,
                               const fs::path& data_folder) {
  return FindCabinetPicture(PictureFolders(current_folder, program_folder, data_folder));
}

std::string FindCabinetPicture() { return FindCabinetPicture(PictureFolders()); }

}  // namespace slots::edition_c
