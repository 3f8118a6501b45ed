#pragma once
// SDL's video driver, chosen for the display the player's session offers.
//
// On Linux only the displays the environment names are tried (DISPLAY for X11,
// WAYLAND_DISPLAY for Wayland), so that no other display library is loaded to complain about
// a session it does not belong to. With both named, the window goes where its picture costs
// least: natively on Wayland when a graphics card draws there, through the X server of the
// session (XWayland) when OpenGL is itself software, since SDL's Wayland window always draws
// through OpenGL while X takes the processor's pixels as they are. SDL_VIDEODRIVER, when set,
// wins over all of it. Elsewhere SDL's own choice is taken.

#include <SDL.h>

#include <string>

namespace slots {

// Starts SDL's video; throws ProgramError naming the display tried when none can be used
// (none named, no server answering, a Wayland compositor without a keyboard). `program`
// begins the line written should the display close under the game.
void StartVideoDriver(const std::string& program);

// SDL reported a quit: when it came from the display's connection breaking (a Wayland
// compositor that ended), not from the player, ends the program at once with one line
// "`program`: the display closed" and kDisplayClosedStatus, as for a closed X display.
void EndIfDisplayClosed(const std::string& program, SDL_Window* window);

// The renderer draws with the processor: SDL's software renderer, or OpenGL on Mesa's
// software rasterisers.
bool RendererIsSoftware(SDL_Renderer* renderer);

}  // namespace slots
