/*
 * Drives the game from state to state and provides the shared helpers for tables, text and boxes.
 * MakeStateRoutines builds the table in which RunStates looks up each step; the routine it calls
 * names the next one, by return or by throwing a Transfer. LoadTables copies the edition's 0-based
 * values into the game's mostly 1-based tables, so it must run before they are read.
 */
#include "game/game.h"

#include <cstddef>

#include "platform/error.h"

namespace slots {

// Only references are kept, so the machine and the edition must outlive the game.
Game::Game(Machine& m, const Edition& e)
    : machine(m), screen(m.screen()), record(e), edition(e.values) {}

StateRoutines MakeStateRoutines(std::initializer_list<StateEntry> entries) {
  // Starts as all null, which is how RunStates recognises a state the edition lacks.
  StateRoutines states{};
  for (const StateEntry& entry : entries)
    states.at(static_cast<std::size_t>(entry.step)) = entry.routine;
  return states;
}

void RunStates(Game& game, GameStep step) {
  const StateRoutines& states = game.record.states;
  while (step != GameStep::End) {
    const StateRoutine routine = states.at(static_cast<std::size_t>(step));
    if (routine == nullptr) {
      Fail("RunStates", "this edition has no state " + std::to_string(static_cast<int>(step)));
    }
    try {
      step = routine(game);
    } catch (const Transfer& transfer) {
      // Unwinding has already destroyed the state's locals, so a MenuOpen there has reset
      // open_menu.
      step = transfer.to;
    }
  }
  game.machine.SpeakChanges();
  game.machine.ShutDown();
}

void LoadTables(Game& game) {
  Tables& t = game.tables;
  const ConstantValues& c = game.edition.constants;
  for (int i = 1; i <= 7; ++i) t.payoff_table[i] = static_cast<Number>(c.payoff_table[i - 1]);
  for (int i = 0; i <= 3; ++i) t.play_messages[i] = c.play_messages[i];
  t.click_freq = 100;
  for (int i = 1; i <= 3; ++i) {
    t.row_top[i] = static_cast<Integer>(c.row_top[i - 1]);
    t.row_bottom[i] = static_cast<Integer>(c.row_bottom[i - 1]);
    t.reel_left[i] = static_cast<Integer>(c.reel_left[i - 1]);
    t.reel_right[i] = static_cast<Integer>(c.reel_right[i - 1]);
  }
  for (int s = 1; s <= 7; ++s) t.symbol_colours[s] = static_cast<Integer>(c.symbol_colours[s - 1]);
  for (int reel = 1; reel <= 3; ++reel) {
    for (int p = 1; p <= 19; ++p) {
      // The indices swap and shift by one: strips[0][4] lands in reel_strips[5][1].
      t.reel_strips[p][reel] = static_cast<Integer>(c.strips[reel - 1][p - 1]);
    }
  }
  t.melody_length = 27;
  for (int n = 1; n <= 27; ++n) {
    t.melody_freqs[n] = static_cast<Number>(c.melody[n - 1].frequency);
    t.melody_ticks[n] = static_cast<Number>(c.melody[n - 1].ticks);
  }
}

void SetColour(Game& game, const std::optional<int>& colour) {
  // Without a colour, the text colour in force stays.
  if (colour) game.screen.SetTextColour(*colour);
}

void PrintAt(Game& game, int row, int col, std::string_view text) {
  game.screen.MoveCursor(row, col);
  game.screen.PrintText(text);
}

void PrintLabel(Game& game, const Label& label) {
  SetColour(game, label.colour);
  PrintAt(game, label.row, label.col, label.text);
}

void SetBox(Game& game, const Box& box) {
  game.screen.SetViewport(box.rect.x1, box.rect.y1, box.rect.x2, box.rect.y2, box.fill, box.border);
}

}  // namespace slots
