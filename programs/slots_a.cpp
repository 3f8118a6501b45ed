#include "casino/play_loop.h"
#include "programs/command_line.h"
#include "programs/icon.h"
#include "programs/run_program.h"

int main(int argc, char** argv) {
  const slots::ProgramText text{
      "slots-a",
      "a casino slot machine for one player, on the 16-colour screen",
      slots::PlayKeys("the casino service: the cashier, information, play on, end play"),
      {}};
  slots::SdlOptions options;
  if (const auto status = slots::ReadCommandLine(argc, argv, text, options)) return *status;
  slots::Icon icon = slots::CasinoIcon(slots::EditionId::A, slots::kWindowIconSize);
  options.icon_size = icon.size;
  options.icon_rgba = std::move(icon.rgba);
  return slots::RunProgram(slots::EditionId::A, slots::StartProgram, "slots-a", {}, options);
}
