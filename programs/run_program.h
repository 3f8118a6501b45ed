#pragma once

#include <string>

#include "game/game.h"
#include "platform/sdl/sdl_machine.h"

namespace slots {

// Runs an edition on the real machine with its start routine; gives the program's exit
// status. `name` is the program's name for error reports; `cabinet_picture` where the
// edition finds its cabinet picture, if it has one; `options` how the window and the
// sound start.
int RunProgram(EditionId edition, void (*start)(Game& game), const char* name,
               const std::string& cabinet_picture = {}, const SdlOptions& options = {});

// Reports a problem that ends the program: one line on standard error; gives the exit
// status, 2.
int ReportError(const char* name, const std::string& problem);

}  // namespace slots
