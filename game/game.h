#pragma once
// The one context every routine works on: the state, the constant tables, the edition's
// values and the machine with its screen.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "game/edition.h"
#include "game/state.h"
#include "game/step.h"
#include "platform/machine.h"

namespace slots {

// Thrown by a routine deep inside a state that must leave it (a key wait that sees C or
// Q); only the dispatcher catches it.
struct Transfer {
  GameStep to;
};

// What an edition keeps beside the shared state for the routines only it has. The edition
// defines its own and makes it on first use (edition C: edition_c::StateOf).
struct EditionState {
  EditionState() = default;
  EditionState(const EditionState&) = delete;
  EditionState& operator=(const EditionState&) = delete;
  virtual ~EditionState() = default;
};

// The menu waiting for a key, whose entries a tap chooses.
enum class OpenMenu { None, Service, Cashier };

struct Game {
  Game(Machine& m, const EditionValues& e) : machine(m), screen(m.screen()), edition(e) {}

  Machine& machine;
  Screen& screen;
  const EditionValues& edition;
  GameState state;
  Tables tables;
  std::unique_ptr<EditionState> edition_state;  // none until the edition asks for it
  OpenMenu open_menu = OpenMenu::None;

  bool IsA() const { return edition.id == EditionId::A; }
};

// Marks a menu open while it reads keys, whatever way it is left.
class MenuOpen {
 public:
  MenuOpen(Game& game, OpenMenu menu) : game_(game) { game_.open_menu = menu; }
  ~MenuOpen() { game_.open_menu = OpenMenu::None; }
  MenuOpen(const MenuOpen&) = delete;
  MenuOpen& operator=(const MenuOpen&) = delete;

 private:
  Game& game_;
};

// Each state's routine, which runs it to its end and names the next, by the state; an
// edition lists the states it has and leaves the others empty.
using StateRoutine = GameStep (*)(Game& game);
using StateRoutines = std::array<StateRoutine, static_cast<std::size_t>(GameStep::End)>;
struct StateEntry {
  GameStep step;
  StateRoutine routine;
};
StateRoutines MakeStateRoutines(std::initializer_list<StateEntry> entries);

// The dispatcher: runs states from `first` with the edition's `states` until the program
// ends, then shuts the machine down. A Transfer thrown inside a state names the next state,
// so hand-overs never add call depth. A state the edition does not have is a programming
// error. What the screen last showed is said before the machine shuts down.
void RunStates(Game& game, GameStep first, const StateRoutines& states);

// Seeds the random source, sets the two menu selections and fills the menu texts.
void LoadMenuTexts(Game& game);
// Fills every other constant table from the edition's constant list.
void LoadTables(Game& game);

// Text colour, only on editions that set text colours.
void SetColour(Game& game, const std::optional<int>& colour);
void PrintAt(Game& game, int row, int col, std::string_view text);
void PrintLabel(Game& game, const Label& label);
void SetBox(Game& game, const Box& box);

}  // namespace slots
