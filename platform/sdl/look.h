#pragma once
// How the window shows the game's screen, as a monitor of the period would: the look of the
// picture (sharp pixels, a plain linear blur, or dark lines between the lines of light) and
// the colour of the monochrome screen's phosphor. Neither changes the screen itself.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace slots {

enum class Look {
  Sharp,      // whole pixels blown up, blended over at most one shown pixel at their edges
  Smooth,     // plain linear scaling
  Scanlines,  // sharp, with every other row of the window darkened
};

enum class Phosphor { Amber, Green, White };

// The look or phosphor named `name` ("sharp", "smooth", "scanlines"; "amber", "green",
// "white"), none for any other word.
std::optional<Look> LookOf(std::string_view name);
std::optional<Phosphor> PhosphorOf(std::string_view name);
const char* NameOf(Look look);
const char* NameOf(Phosphor phosphor);
// The look after `look`, the last followed by the first.
Look NextLook(Look look);

// The monochrome screen's dark glass (colour 0) and lit phosphor (colour 1) as 0xRRGGBB.
std::array<std::uint32_t, 2> PhosphorColours(Phosphor phosphor);

// How much of the light the darkened rows of the scanlines keep, out of 256, when the
// picture is `vertical_factor` times the screen's pixel rows high: half at twice and more;
// below that the darkening fades to nothing at 1.25 times, where lines a pixel apart would
// beat against the screen's rows.
int ScanlineLight(double vertical_factor);

}  // namespace slots
