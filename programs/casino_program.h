#pragma once
// The program of editions A and B: the command line, the icon, then the casino's game.

#include <utility>

#include "casino/play_loop.h"
#include "programs/command_line.h"
#include "programs/icon.h"
#include "programs/run_program.h"

namespace slots {

inline int RunCasinoProgram(int argc, char** argv, EditionId edition, const char* name,
                            const char* description) {
  const ProgramText text{
      name,
      description,
      PlayKeys("the casino service: the cashier, information, play on, end play"),
      {},
      edition == EditionId::B};
  SdlOptions options;
  if (const auto status = ReadCommandLine(argc, argv, text, options)) return *status;
  Icon icon = CasinoIcon(edition, kWindowIconSize);
  options.icon_size = icon.size;
  options.icon_rgba = std::move(icon.rgba);
  return RunProgram(edition, StartProgram, name, options);
}

}  // namespace slots
