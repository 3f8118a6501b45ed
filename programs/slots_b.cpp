#include "casino/play_loop.h"
#include "programs/command_line.h"
#include "programs/icon.h"
#include "programs/run_program.h"

int main(int argc, char** argv) {
  const slots::ProgramText text{
      "slots-b",
      "a casino slot machine for one player, on the monochrome screen",
      slots::PlayKeys("the casino service: the cashier, information, play on, end play"),
      {}};
  slots::SdlOptions options;
  if (const auto status = slots::ReadCommandLine(argc, argv, text, options)) return *status;
  slots::Icon icon = slots::CasinoIcon(slots::EditionId::B, slots::kWindowIconSize);
  options.icon_size = icon.size;
  options.icon_rgba = std::move(icon.rgba);
  return slots::RunProgram(slots::EditionId::B, slots::StartProgram, "slots-b", {}, options);
}
