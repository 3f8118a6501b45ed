#include "casino/play_loop.h"
#include "programs/run_program.h"

int main() { return slots::RunProgram(slots::EditionId::B, slots::StartProgram, "slots-b"); }
