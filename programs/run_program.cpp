#include "programs/run_program.h"

#include <exception>
#include <iostream>

#include "platform/error.h"
#include "platform/sdl/sdl_machine.h"
#include "programs/run_game.h"

namespace slots {

int RunProgram(EditionId edition, void (*start)(Game& game), const char* name,
               const SdlOptions& options, const std::function<void(Game&)>& set_up) {
  try {
    const EditionValues& values = Edition(edition);
    SdlMachine machine(values.window_title, options);
    Game game(machine, values);
    if (set_up) set_up(game);
    RunGame(game, start);
    return 0;
  } catch (const QuitRequested&) {
    return 0;
  } catch (const ProgramError& error) {
    return ReportError(name, error.what());
  } catch (const std::exception& error) {
    std::cerr << name << ": " << error.what() << '\n';
    return 3;
  }
}

int ReportError(const char* name, const std::string& problem) {
  std::cerr << name << ": " << problem << '\n';
  return 2;
}

}  // namespace slots
