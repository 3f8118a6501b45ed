#include <string>

#include "edition_c/picture_file.h"
#include "edition_c/play_loop.h"
#include "platform/error.h"
#include "programs/run_program.h"

int main() {
  constexpr char kName[] = "slots-c";
  // The cabinet picture is found and checked before the window opens.
  std::string picture;
  try {
    picture = slots::edition_c::FindCabinetPicture();
  } catch (const slots::ProgramError& error) {
    return slots::ReportError(kName, error.what());
  }
  return slots::RunProgram(slots::EditionId::C, slots::edition_c::StartProgram, kName, picture);
}
