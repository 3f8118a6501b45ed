#pragma once
// Scenarios of a whole program on the scripted machine: the game runs from start-up (or
// from a state a test sets up) until its key script runs out, and the test reads back the
// state, the tone log and the screen, also at every pause the game made on the way.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "casino/play_loop.h"
#include "game/game.h"
#include "platform/scripted/scripted_machine.h"
#include "tests/menu_scenario.h"

namespace slots::testing {

inline constexpr char kEnter[] = "\r";
inline constexpr char kBlock = static_cast<char>(219);

// The scripted machine, with a look at the game whenever it pauses or polls the keys.
class WatchedMachine : public ScriptedMachine {
 public:
  using ScriptedMachine::ScriptedMachine;
  // Called at the start of every pause, before the virtual clock moves, with its ticks.
  std::function<void(int ticks)> on_pause;
  // Called at every PollKey, i.e. at the top of every pass of the play loop.
  std::function<void()> on_poll;

  // Keys pressed while the game is busy before its poll number `poll` (1 is the first
  // loop top), e.g. during the spin before it: that poll finds them waiting.
  void TypeBeforePoll(int poll, const std::vector<std::string>& keys) {
    for (const auto& key : keys) before_poll_.emplace(poll, key);
  }

  std::string PollKey() override {
    ++polls_seen_;
    for (auto it = before_poll_.find(polls_seen_);
         it != before_poll_.end() && it->first == polls_seen_; it = before_poll_.erase(it)) {
      TypeAt(now(), it->second);
    }
    if (on_poll) on_poll();
    return ScriptedMachine::PollKey();
  }

 protected:
  void DoPause(int ticks) override {
    if (on_pause) on_pause(ticks);
    ScriptedMachine::DoPause(ticks);
  }

 private:
  int polls_seen_ = 0;
  std::multimap<int, std::string> before_poll_;
};

// The characters printed at a text row from a column, read back from the screen's pixels;
// '?' where a cell holds no glyph.
inline std::string TextAt(const Screen& screen, int row, int col, int length) {
  return scenario::ReadText(screen, row, col, length);
}

// The colour of the ink in a text cell; -1 when the cell has none (a space).
inline int InkAt(const Screen& screen, int row, int col) {
  const Profile& p = screen.profile();
  for (int y = (row - 1) * p.cell_h; y < row * p.cell_h; ++y) {
    for (int x = (col - 1) * p.cell_w; x < col * p.cell_w; ++x) {
      if (screen.Pixel(x, y) != 0) return screen.Pixel(x, y);
    }
  }
  return -1;
}

struct Scenario {
  explicit Scenario(EditionId id) : game(machine, Edition(id)) {}

  // Runs the program from start-up with `keys` typed; true when it ended, false when the
  // script ran out (or the run stalled, which fails the test).
  bool Start(const std::vector<std::string>& keys = {}) {
    machine.TypeKeys(keys);
    return Run([this] { StartProgram(game); });
  }

  // Opens the screen and loads the tables as start-up does, without the cabinet and the
  // opening; the account is then set up by the test.
  void SetUp() {
    machine.OpenScreen(game.edition.profile);
    LoadMenuTexts(game);
    LoadTables(game);
  }

  // Runs the states from `first` with `keys` typed; true when the program ended.
  bool RunFrom(GameStep first, const std::vector<std::string>& keys = {}) {
    machine.TypeKeys(keys);
    return Run([this, first] { RunStates(game, first); });
  }

  std::string Text(int row, int col, int length) const {
    return TextAt(machine.screen(), row, col, length);
  }
  int Ink(int row, int col) const { return InkAt(machine.screen(), row, col); }

  WatchedMachine machine;
  Game game;

 private:
  template <typename Program>
  bool Run(Program program) {
    try {
      program();
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    } catch (const ScriptStalled& stalled) {
      ADD_FAILURE() << stalled.what();
      return false;
    }
  }
};

// What the game showed at one pause.
struct PauseShot {
  double at = 0;  // virtual seconds at the start of the pause
  int ticks = 0;
  GameState state;
  std::vector<std::string> rows;  // the watched texts, in the order asked for
};

struct Watch {
  int row;
  int col;
  int length;
};

// Notes the state and the watched texts at every pause of `scenario`.
inline void RecordPauses(Scenario& scenario, std::vector<PauseShot>& shots,
                         std::vector<Watch> watches) {
  scenario.machine.on_pause = [&scenario, &shots, watches](int ticks) {
    PauseShot shot{scenario.machine.now(), ticks, scenario.game.state, {}};
    for (const Watch& w : watches) shot.rows.push_back(scenario.Text(w.row, w.col, w.length));
    shots.push_back(std::move(shot));
  };
}

}  // namespace slots::testing
