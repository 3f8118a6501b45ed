#include "programs/casino_program.h"

int main(int argc, char** argv) {
  return slots::RunCasinoProgram(argc, argv, slots::EditionId::B, "slots-b",
                                 "a casino slot machine for one player, on the monochrome screen");
}
