#pragma once
// How the window shows the game's screen, as a monitor of the period would: the look of the
// picture (sharp pixels, a plain linear blur, or dark lines between the lines of light) and
// the colour of the monochrome screen's phosphor. Neither changes the screen itself.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace slots {

enum class Look {
  Sharp,      // whole pixels blown up, blended over at most one shown pixel at their edges
  Smooth,     // plain linear scaling
  Scanlines,  // sharp, each line of the screen a lit band with a darker gap below it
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

// The scanlines' light in each of `picture_rows` rows of a picture showing `screen_rows`
// lines of the screen, out of 256: each line of the screen a lit band with a darker gap at its
// bottom, as a period monitor's beam drew it, at any scale, whole or fractional. The bands
// are kept to what the rows can show (no detail finer than two rows), so that they never
// beat against the rows; where a line is under about two rows and a half they fade, and at
// two rows or fewer they are gone.
std::vector<int> ScanlineLights(int picture_rows, int screen_rows);

}  // namespace slots
