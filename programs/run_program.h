#pragma once

#include <SDL_main.h>  // on Windows the programs start in SDL's entry: arguments in UTF-8

#include <string>

#include "game/game.h"
#include "programs/command_line.h"

namespace slots {

// Runs `edition`'s program in a window: reads the command line (`text` its help), finds
// what the edition loads before the window opens, gives the window the edition's icon and
// plays until the player ends. Gives the program's exit status; a problem is reported on
// standard error under the program's name.
int RunProgram(int argc, char** argv, const Edition& edition, const ProgramText& text);

// Reports a problem that ends the program: one line on standard error; gives the exit
// status, 2.
int ReportError(const char* name, const std::string& problem);

}  // namespace slots
