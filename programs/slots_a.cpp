/*
 * Starts edition A's program: main hands RunProgram the edition with its help text and returns the
 * exit status it gives.
 */
#include "casino/editions.h"
#include "programs/run_program.h"

int main(int argc, char** argv) {
  return slots::RunProgram(
      argc, argv, slots::EditionA(),
      {.name = "slots-a",
       .summary = "a casino slot machine for one player, on the 16-colour screen",
       .keys = slots::PlayKeys("the casino service: the cashier, information, play on, end play"),
       .notes = {},
       .monochrome = false});
}
