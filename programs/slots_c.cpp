#include "edition_c/play_loop.h"
#include "programs/run_program.h"

int main() {
  return slots::RunProgram(slots::EditionId::C, slots::edition_c::StartProgram, "slots-c");
}
