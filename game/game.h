#pragma once
// The one context every routine works on: the state, the constant tables, the edition's
// record with its values, and the machine with its screen.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "game/edition.h"
#include "game/routines.h"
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

struct Edition;

struct Game {
  Game(Machine& m, const Edition& e);

  Machine& machine;
  Screen& screen;
  const Edition& record;         // the edition: its values and its routines
  const EditionValues& edition;  // its values
  GameState state;
  Tables tables;
  std::unique_ptr<EditionState> edition_state;  // none until the edition asks for it
  OpenMenu open_menu = OpenMenu::None;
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

// The routines of the states `entries` name; the states they leave out are empty.
StateRoutines MakeStateRoutines(std::initializer_list<StateEntry> entries);

// An edition as its library hands it out (casino/editions.h: A and B; edition_c/edition.h:
// C): its values and every routine the shared code, the programs, the tests and the tools
// take from it. A program plays an edition by its record alone.
struct Edition {
  const EditionValues& values;
  // Runs the whole program: start-up, the opening, then the states until the program ends.
  void (*start)(Game& game);
  const StateRoutines& states;
  const PlayRoutines& play;
  const SpinRoutines& spin;
  const WinRoutines& win;
  // The key a tap on screen pixel (x, y) presses now; "" where none.
  std::string_view (*tap_key)(const Game& game, int x, int y);
  // Start-up without the cabinet and the opening: the screen opened in the palette the
  // game draws its reels in, the random source seeded, the tables loaded. For a picture of
  // the symbols alone (the icon) and for a test that sets up the account itself.
  void (*sketch)(Game& game);
  // Finds the edition's cabinet picture before the machine opens (ProgramError when it
  // cannot); the game then loads it from where `use_picture` says. Both none on editions
  // that draw their cabinet.
  std::string (*find_picture)();
  void (*use_picture)(Game& game, const std::string& path);
};
// The dispatcher: runs states from `first` with the routines of the record's `states` until
// the program ends, then shuts the machine down. A Transfer thrown inside a state names the next
// state, so hand-overs never add call depth. A state the edition does not have is a programming
// error. What the screen last showed is said before the machine shuts down.
void RunStates(Game& game, GameStep first);

// Fills the constant tables from the edition's constant values.
void LoadTables(Game& game);

// Text colour, only on editions that set text colours.
void SetColour(Game& game, const std::optional<int>& colour);
void PrintAt(Game& game, int row, int col, std::string_view text);
void PrintLabel(Game& game, const Label& label);
void SetBox(Game& game, const Box& box);

}  // namespace slots
