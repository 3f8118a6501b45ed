#include "game/game.h"

#include <cstddef>

#include "platform/error.h"

namespace slots {

namespace {

// Reads an edition's constant list in order, like the period READ statement.
class DataReader {
 public:
  explicit DataReader(const std::vector<DataItem>& data, std::size_t item = 1)
      : data_(data), next_(item - 1) {}
  std::string Text() { return Take<std::string>("a text"); }
  int Value() { return Take<int>("a number"); }

 private:
  template <typename T>
  T Take(const char* what) {
    if (next_ >= data_.size()) Fail("LoadTables", "the constant list is too short");
    const DataItem& item = data_[next_++];
    if (!std::holds_alternative<T>(item)) {
      Fail("LoadTables", "item " + std::to_string(next_) + " of the constant list is not " + what);
    }
    return std::get<T>(item);
  }
  const std::vector<DataItem>& data_;
  std::size_t next_;
};

}  // namespace

StateRoutines MakeStateRoutines(std::initializer_list<StateEntry> entries) {
  StateRoutines states{};
  for (const StateEntry& entry : entries)
    states.at(static_cast<std::size_t>(entry.step)) = entry.routine;
  return states;
}

void RunStates(Game& game, GameStep step, const StateRoutines& states) {
  while (step != GameStep::End) {
    const StateRoutine routine = states.at(static_cast<std::size_t>(step));
    if (routine == nullptr) {
      Fail("RunStates", "this edition has no state " + std::to_string(static_cast<int>(step)));
    }
    try {
      step = routine(game);
    } catch (const Transfer& transfer) {
      step = transfer.to;
    }
  }
  game.machine.SpeakChanges();
  game.machine.ShutDown();
}

void LoadMenuTexts(Game& game) {
  game.machine.SeedRandom(game.machine.SecondsSinceMidnight());
  game.state.cashier_choice = 1;
  game.state.service_choice = 1;
  DataReader read(game.edition.constants.data);
  game.tables.service_title = read.Text();
  for (int i = 1; i <= 9; ++i) game.tables.menu_labels[i] = read.Text();
}

void LoadTables(Game& game) {
  Tables& t = game.tables;
  const EditionValues& e = game.edition;
  for (int i = 1; i <= 7; ++i)
    t.payoff_table[i] = static_cast<Number>(e.constants.payoff_table[i - 1]);
  for (int i = 0; i <= 3; ++i) t.play_messages[i] = e.constants.play_messages[i];
  t.click_freq = 100;

  // The geometry, the colours, the strips and the melody follow each other in the list.
  DataReader read(e.constants.data, e.constants.tables_item);
  for (int i = 1; i <= 3; ++i) {
    t.row_top[i] = static_cast<Integer>(read.Value());
    t.row_bottom[i] = static_cast<Integer>(read.Value());
    t.reel_left[i] = static_cast<Integer>(read.Value());
    t.reel_right[i] = static_cast<Integer>(read.Value());
  }
  for (int s = 1; s <= 7; ++s) t.symbol_colours[s] = static_cast<Integer>(read.Value());
  for (int reel = 1; reel <= 3; ++reel) {
    for (int p = 1; p <= 19; ++p) t.reel_strips[p][reel] = static_cast<Integer>(read.Value());
  }
  t.melody_length = 27;
  for (int n = 1; n <= 27; ++n) {
    t.melody_freqs[n] = static_cast<Number>(read.Value());
    t.melody_ticks[n] = static_cast<Number>(read.Value());
  }
}

void SetColour(Game& game, const std::optional<int>& colour) {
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
