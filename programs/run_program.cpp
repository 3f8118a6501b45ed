#include "programs/run_program.h"

#include <exception>
#include <iostream>

#include "casino/play_loop.h"
#include "platform/error.h"
#include "platform/sdl/sdl_machine.h"

namespace slots {

int RunProgram(EditionId edition, const char* name) {
  try {
    const EditionValues& values = Edition(edition);
    SdlMachine machine(values.window_title);
    Game game(machine, values);
    try {
      StartProgram(game);
    } catch (const QuitRequested&) {
      machine.ShutDown();
    }
    return 0;
  } catch (const QuitRequested&) {
    return 0;
  } catch (const ProgramError& error) {
    std::cerr << name << ": " << error.what() << '\n';
    return 2;
  } catch (const std::exception& error) {
    std::cerr << name << ": " << error.what() << '\n';
    return 3;
  }
}

}  // namespace slots
