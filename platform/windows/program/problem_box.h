#pragma once
// What a Windows player sees of a problem that ends the program: a GUI program started from
// Explorer has no console, so the line it writes on standard error is also shown in a box.

#include <string_view>

namespace slots {

// Shows `problem` in an error box titled with the program's `name`, until the player
// closes it.
void ShowProblemBox(std::string_view name, std::string_view problem);

}  // namespace slots
