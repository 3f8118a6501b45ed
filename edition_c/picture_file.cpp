#include "edition_c/picture_file.h"

#include <system_error>

#include "platform/error.h"
#include "platform/picture.h"

namespace slots::edition_c {

namespace fs = std::filesystem;

namespace {

bool IsThere(const fs::path& file) {
  std::error_code error;
  return fs::exists(fs::symlink_status(file, error));
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

}  // namespace

std::string FindCabinetPicture(const fs::path& current_folder, const fs::path& program_folder) {
  const bool two_folders = !program_folder.empty() && !SameFolder(current_folder, program_folder);
  const std::string current = "the current folder " + current_folder.string();
  const std::string beside = "the program's folder " + program_folder.string();

  std::string looked_in = current;
  fs::path file = current_folder / kCabinetPictureName;
  if (!IsThere(file) && two_folders) {
    file = program_folder / kCabinetPictureName;
    looked_in = current + ", then in " + beside;
    if (!IsThere(file)) {
      throw ProgramError(std::string("cannot find the cabinet picture ") + kCabinetPictureName +
                         ": it is neither in " + current + " nor in " + beside);
    }
  } else if (!IsThere(file)) {
    throw ProgramError(std::string("cannot find the cabinet picture ") + kCabinetPictureName +
                       ": it is not in " + current);
  }

  const PictureFile picture = ReadPictureFile(file.string());
  if (!picture.fault.empty()) {
    throw ProgramError("the cabinet picture " + file.string() + " " + picture.fault +
                       " (looked for in " + looked_in + ")");
  }
  return file.string();
}

std::string FindCabinetPicture() {
  std::error_code error;
  fs::path current = fs::current_path(error);
  if (error) current = ".";
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return FindCabinetPicture(current, error ? fs::path() : program.parent_path());
}

}  // namespace slots::edition_c
