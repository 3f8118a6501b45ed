/*
 * Starts edition C's program through RunProgram. The help's notes are built at run time, since
 * they list the folders searched for the cabinet picture.
 */
#include <string>

#include "edition_c/edition.h"
#include "edition_c/picture_file.h"
#include "programs/run_program.h"

namespace {

// Where the help says the cabinet picture is looked for: the folders of this run.
std::string PictureNote() {
  std::string note = std::string("The cabinet picture ") + slots::edition_c::kCabinetPictureName +
                     " is looked for, in this order, in\n";
  // The folders keep the order PictureFolders gives, one to a line; with none, only the opening
  // line remains.
  for (const auto& folder : slots::edition_c::PictureFolders()) {
    note += "  " + folder.Named() + "\n";
  }
  return note;
}

}  // namespace

int main(int argc, char** argv) {
  return slots::RunProgram(
      argc, argv, slots::EditionC(),
      {.name = "slots-c",
       .summary = "a compact casino slot machine for one player, on the four-colour screen",
       .keys = slots::PlayKeys(
           "the cashier menu: MARKER, PLAY, NEW, QUIT (arrows and Enter, or M, P, N)"),
       .notes = PictureNote(),
       .monochrome = false});
}
