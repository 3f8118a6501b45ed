#pragma once

#include "game/edition.h"

namespace slots {

// Runs an edition on the real machine; gives the program's exit status. `name` is the
// program's name for error reports.
int RunProgram(EditionId edition, const char* name);

}  // namespace slots
