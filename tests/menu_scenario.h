#pragma once
// Whole-program scenarios of the three programs on the scripted machine: a key script,
// the program run until it ends or waits for a key the script does not have, and ways to
// look at what it showed (text read back from the screen's glyph cells, the screen at
// every pause).

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "casino/play_loop.h"
#include "edition_c/play_loop.h"
#include "edition_c/state.h"
#include "game/game.h"
#include "platform/font.h"
#include "platform/scripted/scripted_machine.h"
#include "tests/cabinet_fixture.h"

namespace slots::scenario {

using Key = ScriptedMachine::Key;
inline const std::string kEnter = "\r";

// The screen as it was when the program paused.
struct PauseShot {
  int ticks = 0;
  Screen screen;
};

// A scripted machine whose player answers: each answer is pressed only when the program
// waits for a key, so no key lies waiting when the play loop's top polls for one. It also
// keeps the screen of every pause and can watch every wait for a key.
class ScenarioMachine : public ScriptedMachine {
 public:
  std::vector<PauseShot> pauses;  // the screen at every pause, while `keep_pause_screens`
  std::vector<int> pause_ticks;   // every pause's length
  bool keep_pause_screens = true;
  std::function<void()> on_key_wait;
  std::function<void()> on_poll;  // at every poll, i.e. every top of the play loop

  void Answer(const std::string& key) { answers_.push_back(key); }
  std::size_t answers_left() const { return answers_.size(); }

  std::string WaitKey() override {
    if (on_key_wait) on_key_wait();
    if (!answers_.empty()) {
      Type(answers_.front());
      answers_.pop_front();
    }
    return ScriptedMachine::WaitKey();
  }
  std::string PollKey() override {
    if (on_poll) on_poll();
    return ScriptedMachine::PollKey();
  }
  // The pause lengths in ticks, in order.
  const std::vector<int>& PauseTicksSeen() const { return pause_ticks; }

 protected:
  void DoPause(int ticks) override {
    pause_ticks.push_back(ticks);
    if (keep_pause_screens) pauses.push_back({ticks, screen()});
    ScriptedMachine::DoPause(ticks);
  }

 private:
  std::deque<std::string> answers_;
};

// The start routine of an edition's program.
inline void (*StartOf(EditionId id))(Game&) {
  return id == EditionId::C ? edition_c::StartProgram : StartProgram;
}

// One run of a whole program; edition C loads the plain test cabinet.
struct Scenario {
  explicit Scenario(EditionId id) : game(machine, Edition(id)) {
    if (id == EditionId::C) edition_c::StateOf(game).cabinet_picture = PlainCabinetPicture();
  }

  // Runs the program from its start with the player answering every wait for a key with
  // the next of `keys`. True when the program ended (End Play or Q), false when it waits
  // for a key after the last one (or stalls, which fails the test).
  bool Run(std::initializer_list<std::string> keys = {}) {
    for (const auto& k : keys) machine.Answer(k);
    try {
      StartOf(game.edition.id)(game);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    } catch (const ScriptStalled& stalled) {
      ADD_FAILURE() << stalled.what();
      return false;
    }
  }

  const GameState& state() const { return game.state; }
  const Screen& screen() const { return machine.screen(); }
  bool IsA() const { return game.IsA(); }

  ScenarioMachine machine;
  Game game;
};

// --- reading the screen -----------------------------------------------------------------

inline const std::uint8_t* Glyph(const Screen& screen, std::uint8_t code) {
  switch (screen.profile().id) {
    case ProfileId::A:
      return GlyphEga(code);
    case ProfileId::B:
      return GlyphMda(code);
    case ProfileId::C:
      break;
  }
  return GlyphCga(code);
}

// Whether the cell at (row, col) shows glyph `code` in any colour on black: the lit pixels
// of its left eight columns are the glyph's.
inline bool CellShows(const Screen& screen, int row, int col, std::uint8_t code) {
  const Profile& p = screen.profile();
  const std::uint8_t* glyph = Glyph(screen, code);
  for (int gy = 0; gy < p.cell_h; ++gy) {
    for (int gx = 0; gx < 8; ++gx) {
      const bool lit = screen.Pixel((col - 1) * p.cell_w + gx, (row - 1) * p.cell_h + gy) != 0;
      if (lit != ((glyph[gy] & (0x80 >> gx)) != 0)) return false;
    }
  }
  return true;
}

// The text in `length` cells from (row, col), read back by matching each cell against the
// font; '?' where no glyph matches. Printable characters win over look-alikes.
inline std::string ReadText(const Screen& screen, int row, int col, int length) {
  std::string text;
  for (int c = col; c < col + length; ++c) {
    char found = '?';
    for (int pass = 0; pass < 2 && found == '?'; ++pass) {
      for (int code = 0; code < 256; ++code) {
        const bool printable = code >= 32 && code < 127;
        if (printable != (pass == 0)) continue;
        if (CellShows(screen, row, c, static_cast<std::uint8_t>(code))) {
          found = static_cast<char>(code);
          break;
        }
      }
    }
    text += found;
  }
  return text;
}

// The colours of the lit pixels in `length` cells from (row, col).
inline std::set<int> InkColours(const Screen& screen, int row, int col, int length) {
  const Profile& p = screen.profile();
  std::set<int> inks;
  for (int y = (row - 1) * p.cell_h; y < row * p.cell_h; ++y) {
    for (int x = (col - 1) * p.cell_w; x < (col - 1 + length) * p.cell_w; ++x) {
      if (screen.Pixel(x, y) != 0) inks.insert(screen.Pixel(x, y));
    }
  }
  return inks;
}

// Whether the cells from (row, col) hold exactly what printing `text` there in `colour`
// gives, pixel for pixel (from pixel row `from_line` of the cells down, where something
// covers their top); on a mismatch the message shows what the screen reads.
inline ::testing::AssertionResult ShowsText(const Screen& screen, int row, int col,
                                            std::string_view text, int colour, int from_line = 0) {
  Screen scratch;
  scratch.OpenScreen(screen.profile().id);
  scratch.SetTextColour(colour);
  scratch.MoveCursor(row, col);
  scratch.PrintText(text);
  const Profile& p = screen.profile();
  const auto length = static_cast<int>(text.size());
  for (int y = (row - 1) * p.cell_h + from_line; y < row * p.cell_h; ++y) {
    for (int x = (col - 1) * p.cell_w; x < (col - 1 + length) * p.cell_w; ++x) {
      if (screen.Pixel(x, y) != scratch.Pixel(x, y)) {
        return ::testing::AssertionFailure()
               << "row " << row << ", column " << col << " reads \""
               << ReadText(screen, row, col, length) << "\" in colours "
               << ::testing::PrintToString(InkColours(screen, row, col, length)) << ", expected \""
               << text << "\" in colour " << colour;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Text lit on the monochrome screen, or in `colour` on the colour screen.
inline ::testing::AssertionResult ShowsText(const Scenario& s, const Screen& screen, int row,
                                            int col, std::string_view text, int colour) {
  return ShowsText(screen, row, col, text, s.IsA() ? colour : 1);
}

// Whether every pixel of the rectangle has `colour`.
inline ::testing::AssertionResult AllPixels(const Screen& screen, const Rect& r, int colour) {
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      if (screen.Pixel(x, y) != colour) {
        return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") has colour "
                                             << int{screen.Pixel(x, y)} << ", not " << colour;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// --- where the program waits ------------------------------------------------------------

enum class Waiting { CoinEntry, ServiceMenu, CashierMenu, Ended };

inline std::ostream& operator<<(std::ostream& os, Waiting w) {
  const char* names[] = {"coin entry", "service menu", "cashier menu", "ended"};
  return os << names[static_cast<int>(w)];
}

// Where a scenario stopped, told by the screen: a menu by its heading, the coin entry by
// its coin message.
inline std::optional<Waiting> WaitingIn(const Scenario& s, bool ended) {
  if (ended) return Waiting::Ended;
  const Screen& screen = s.screen();
  const std::string& title = s.game.tables.service_title;
  if (ReadText(screen, 19, 5, static_cast<int>(title.size())) == title) {
    return Waiting::ServiceMenu;
  }
  if (ReadText(screen, 19, 5, 7) == "CASHIER") return Waiting::CashierMenu;
  const std::string& message =
      s.game.tables.play_messages[static_cast<int>(s.state().coins_played)];
  const EditionValues& e = s.game.edition;
  if (ReadText(screen, e.play.coin_message_row, e.play.coin_message_col,
               static_cast<int>(message.size())) == message) {
    return Waiting::CoinEntry;
  }
  return std::nullopt;
}

// The highlighted entry of the menu on screen (1-based), told by its colour on edition A
// and by the "*" on edition B; 0 when none or more than one look highlighted.
inline int HighlightedEntry(const Scenario& s, int entries) {
  int found = 0;
  for (int i = 1; i <= entries; ++i) {
    const bool lit = s.IsA() ? InkColours(s.screen(), 19 + i, 5, 3) == std::set<int>{2}
                             : ReadText(s.screen(), 19 + i, 5, 1) == "*";
    if (lit) {
      if (found != 0) return 0;
      found = i;
    }
  }
  return found;
}

}  // namespace slots::scenario
