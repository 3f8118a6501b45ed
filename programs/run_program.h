#pragma once

#include <functional>
#include <string>

#include "game/game.h"
#include "platform/sdl/sdl_machine.h"

namespace slots {

// Runs an edition on the real machine with its start routine; gives the program's exit
// status. `name` is the program's name for error reports; `options` how the window and the
// sound start; `set_up`, if given, sets up the edition's own state before the start
// routine runs (edition C: where it finds its cabinet picture).
int RunProgram(EditionId edition, void (*start)(Game& game), const char* name,
               const SdlOptions& options = {}, const std::function<void(Game&)>& set_up = {});

// Reports a problem that ends the program: one line on standard error; gives the exit
// status, 2.
int ReportError(const char* name, const std::string& problem);

}  // namespace slots
