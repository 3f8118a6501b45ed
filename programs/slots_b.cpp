/*
 * Runs edition B through RunProgram and returns its exit status; the ProgramText values go by
 * position, so their order matters.
 */
#include "casino/editions.h"
#include "programs/run_program.h"

int main(int argc, char** argv) {
  return slots::RunProgram(
      argc, argv, slots::EditionB(),
      {"slots-b",
       "a casino slot machine for one player, on the monochrome screen",
       slots::PlayKeys("the casino service: the cashier, information, play on, end play"),
       {},
       true,
       slots::ScreenKeys("the casino service")});
}
