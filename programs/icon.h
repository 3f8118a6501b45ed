#pragma once
// The programs' icon: the edition's seven as its reels show it, cut from a cell drawn by
// the edition's own symbol routine, shown at the period monitor's 4:3 shape and framed as
// a reel window. The build writes it at the desktop's icon sizes (tools/program_icons.cpp)
// and each program gives it to its window at start-up, so both come from one drawing.

#include <cstdint>
#include <vector>

#include "game/game.h"
#include "platform/machine.h"

namespace slots {

// The icon sizes a desktop theme holds, in pixels.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
// The icon sizes of the web page's manifests (installed to a phone's home screen).
inline constexpr int kWebIconSizes[] = {48, 192, 512};
// The sizes of the manifests' maskable icons: a launcher may cut these to a shape of its
// own, keeping at least the central circle of 80 % of the width (MaskableArtSize).
inline constexpr int kWebMaskableSizes[] = {192, 512};
// The size of the page's apple-touch-icon, which its launchers give rounded corners.
inline constexpr int kTouchIconSize = 180;
// The size of the window's icon.
inline constexpr int kWindowIconSize = 64;

struct Icon {
  int size = 0;
  std::vector<std::uint8_t> rgba;  // size x size pixels, 8-bit RGBA, row by row; opaque
};

// A machine that only draws: its screen is all the icon needs of it. Keys, tones, pauses
// and the clock do nothing.
class SketchMachine : public Machine {
 public:
  std::string PollKey() override { return {}; }
  std::string WaitKey() override { return {}; }
  void ShutDown() override {}
  void Present() override {}

 protected:
  void DoOpenScreen(ProfileId) override {}
  void DoPlayTone(int, double) override {}
  void DoPause(int) override {}
  void ChargeDrawing(Screen::PaintKind, std::uint64_t) override {}
};

// The icon of size x size pixels (at least 16) made from the symbol drawn in `cell` of
// `game`'s screen (absolute pixels, filled with `background` around the symbol): the
// symbol's extent with a little of the cell around it, at the screen's 4:3 shape, centred
// in a framed window of the cell's colour.
Icon FramedSymbol(const Game& game, const Rect& cell, int background, int size);

// `art` centred on a square of `size` pixels filled to the edges with the frame's dark rim:
// an icon for a launcher that cuts icons to a shape of its own, which then cuts only the
// surround (MaskableArtSize, TouchIconArtSize give the art's size).
Icon Padded(const Icon& art, int size);
// The framed art's size in a maskable icon of `size`: the square within the central circle
// of 80 % of the width, which every cut keeps.
int MaskableArtSize(int size);
// The framed art's size in a touch icon of `size`: clear of rounded corners of up to a
// quarter of the width.
int TouchIconArtSize(int size);

// The icon of `edition`'s program: its seven as its reels show it, on the screen its
// record sketches.
Icon EditionIcon(const Edition& edition, int size);

}  // namespace slots
