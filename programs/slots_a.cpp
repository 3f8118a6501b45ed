#include "programs/casino_program.h"

int main(int argc, char** argv) {
  return slots::RunCasinoProgram(argc, argv, slots::EditionId::A, "slots-a",
                                 "a casino slot machine for one player, on the 16-colour screen");
}
