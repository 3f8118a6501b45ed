#include <string>

#include "edition_c/picture_file.h"
#include "edition_c/play_loop.h"
#include "edition_c/state.h"
#include "platform/error.h"
#include "programs/command_line.h"
#include "programs/icon.h"
#include "programs/run_program.h"

namespace {

// Where the help says the cabinet picture is looked for: the folders of this run.
std::string PictureNote() {
  std::string note = std::string("The cabinet picture ") + slots::edition_c::kCabinetPictureName +
                     " is looked for, in this order, in\n";
  for (const auto& folder : slots::edition_c::PictureFolders()) {
    note += "  " + folder.Named() + "\n";
  }
  return note;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr char kName[] = "slots-c";
  const slots::ProgramText text{
      kName, "a compact casino slot machine for one player, on the four-colour screen",
      slots::PlayKeys("the cashier menu: MARKER, PLAY, NEW, QUIT (arrows and Enter, or M, P, N)"),
      PictureNote()};
  slots::SdlOptions options;
  if (const auto status = slots::ReadCommandLine(argc, argv, text, options)) return *status;
  // The cabinet picture is found and checked before the window opens.
  std::string picture;
  try {
    picture = slots::edition_c::FindCabinetPicture();
  } catch (const slots::ProgramError& error) {
    return slots::ReportError(kName, error.what());
  }
  slots::Icon icon = slots::EditionCIcon(slots::kWindowIconSize);
  options.icon_size = icon.size;
  options.icon_rgba = std::move(icon.rgba);
  return slots::RunProgram(
      slots::EditionId::C, slots::edition_c::StartProgram, kName, options,
      [&picture](slots::Game& game) { slots::edition_c::StateOf(game).cabinet_picture = picture; });
}
