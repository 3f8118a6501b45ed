#pragma once
// The tables of routines an edition hands to the shared code: the routine of each state,
// and what it draws in its own shape in the play loop, the spin and the win presentation.

#include <array>
#include <cstddef>

#include "game/step.h"

namespace slots {

struct Game;

// Each state's routine, which runs it to its end and names the next, by the state; an
// edition lists the states it has and leaves the others empty.
using StateRoutine = GameStep (*)(Game& game);
using StateRoutines = std::array<StateRoutine, static_cast<std::size_t>(GameStep::End)>;
struct StateEntry {
  GameStep step;
  StateRoutine routine;
};

// What an edition draws of the play loop (play/play_loop.h).
struct PlayRoutines {
  // Manual play, before the coin entry: the coin plate and the payline lamps off.
  void (*show_coin_plate)(Game& game);
  // Lights the payline lamp of coin 1..3; 0 lights none.
  void (*light_payline_lamp)(Game& game, int coin);
  // The AUTOMODE indicator as `automode` says.
  void (*show_automode)(Game& game);
  // The credits fell below 1 while playing: the cashier advances more on the marker.
  void (*extend_credit)(Game& game);
};

// What an edition draws of a spin (play/spin.h): the symbols revealed in the cells.
struct SpinRoutines {
  void (*draw_symbol)(Game& game, int symbol);  // into the current cell viewport
};

// What an edition draws of the win presentation (play/win.h).
struct WinRoutines {
  // The winner message beside the win figure.
  void (*show_winner)(Game& game);
  // The paid message, or (false) its removal.
  void (*show_paid)(Game& game, bool shown);
  // The big winners' message, or (false) its removal.
  void (*show_big_win)(Game& game, bool shown);
};

}  // namespace slots
