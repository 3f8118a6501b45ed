#pragma once
// Whole programs on the scripted machine: the program runs from start-up (or from a state
// a test sets up) with a key script until it ends or waits for a key the script does not
// have, and the test reads back the state, the tone log and the screen, now and at every
// pause the program made on the way (text read back from the screen's glyph cells).

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "platform/font.h"
#include "platform/scripted/scripted_machine.h"
#include "play/spin.h"
#include "tests/cabinet_fixture.h"

namespace slots {

// The three editions, as the tests name them.
enum class EditionId { A, B, C };

}  // namespace slots

namespace slots::scenario {

using Key = ScriptedMachine::Key;
inline constexpr char kEnter[] = "\r";
inline constexpr char kBlock = static_cast<char>(219);

// The screen as it was when the program paused.
struct PauseShot {
  int ticks = 0;
  Screen screen;
};

// The scripted machine, with a look at the game whenever it pauses, polls the keys or
// waits for one, and a player who answers: each answer is pressed only when the program
// waits for a key, so no key lies waiting when the play loop's top polls for one.
class ScenarioMachine : public ScriptedMachine {
 public:
  using ScriptedMachine::ScriptedMachine;

  std::vector<PauseShot> pauses;  // every pause and its screen, while `keep_pauses`
  bool keep_pauses = true;        // off for runs too long to keep them
  // Called at the start of every pause, before the virtual clock moves, with its ticks.
  std::function<void(int ticks)> on_pause;
  // Called at every PollKey, i.e. at the top of every pass of the play loop.
  std::function<void()> on_poll;
  // Called at every wait for a key, before the next answer is pressed.
  std::function<void()> on_key_wait;
  // Called with the words as they are said, piece by piece.
  std::function<void(const std::vector<Words::Part>&)> on_say;

  void Answer(const std::string& key) { answers_.push_back(key); }
  // The stops the next spins draw (play/spin.h, ForceStops).
  void ForceStops(const std::vector<int>& stops) { slots::ForceStops(*this, stops); }
  std::size_t answers_left() const { return answers_.size(); }

  // Keys pressed while the game is busy before its poll number `poll` (1 is the first
  // loop top), e.g. during the spin before it: that poll finds them waiting.
  void TypeBeforePoll(int poll, const std::vector<std::string>& keys) {
    for (const auto& key : keys) before_poll_.emplace(poll, key);
  }

  // The pause lengths in ticks, in order.
  std::vector<int> PauseTicksSeen() const {
    std::vector<int> ticks;
    for (const PauseShot& shot : pauses) ticks.push_back(shot.ticks);
    return ticks;
  }

  std::string WaitKey() override {
    if (on_key_wait) on_key_wait();
    if (!answers_.empty()) {
      Type(answers_.front());
      answers_.pop_front();
    }
    return ScriptedMachine::WaitKey();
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
  void SayParts(const std::vector<Words::Part>& parts) override {
    if (on_say) on_say(parts);
    ScriptedMachine::SayParts(parts);
  }
  void DoPause(int ticks) override {
    if (on_pause) on_pause(ticks);
    if (keep_pauses) pauses.push_back({ticks, screen()});
    ScriptedMachine::DoPause(ticks);
  }

 private:
  std::deque<std::string> answers_;
  int polls_seen_ = 0;
  std::multimap<int, std::string> before_poll_;
};

// The edition of `id` among those the test program links: each test program links one of
// tests/linked_casino.cpp, linked_edition_c.cpp or linked_editions.cpp with the editions'
// libraries it tests. An edition it does not link fails the test.
const Edition& EditionOf(EditionId id);

// One run of a program; edition C loads the plain test cabinet (tests/cabinet_fixture.h).
struct Scenario {
  explicit Scenario(EditionId id) : Scenario(EditionOf(id)) {}
  explicit Scenario(const Edition& edition) : game(machine, edition) {
    if (edition.use_picture) edition.use_picture(game, PlainCabinetPicture());
  }

  // Runs the program from its start with the player answering every wait for a key with
  // the next of `keys`. True when the program ended (End Play or Q), false when it waits
  // for a key after the last one (or stalls, which fails the test).
  bool Run(const std::vector<std::string>& keys = {}) {
    for (const auto& k : keys) machine.Answer(k);
    return Play([this] { game.record.start(game); });
  }

  // Opens the screen and loads the tables as start-up does, without the cabinet and the
  // opening; the account is then set up by the test.
  void SetUp() { game.record.sketch(game); }

  // Runs the states from `first` as Run runs the program; true when the program ended.
  bool RunFrom(GameStep first, const std::vector<std::string>& keys = {}) {
    for (const auto& k : keys) machine.Answer(k);
    return Play([this, first] { RunStates(game, first); });
  }

  const GameState& state() const { return game.state; }
  const Screen& screen() const { return machine.screen(); }
  std::string Text(int row, int col, int length) const;
  int Ink(int row, int col) const;

  ScenarioMachine machine;
  Game game;

 private:
  template <typename Program>
  bool Play(Program program) {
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

// --- reading the screen -----------------------------------------------------------------

inline const std::uint8_t* Glyph(const Screen& screen, std::uint8_t code) {
  return GlyphOf(screen.profile().id, code);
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

inline std::string Scenario::Text(int row, int col, int length) const {
  return ReadText(screen(), row, col, length);
}
inline int Scenario::Ink(int row, int col) const { return InkAt(screen(), row, col); }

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

// How the menus of editions A and B mark their highlighted entry, at column 5 of its row:
// the colours of its first three cells (A, green), or the text of its first cells (B, a
// "*"); an empty set or text is not looked at.
struct HighlightMark {
  std::set<int> inks;
  std::string text;
};
inline const HighlightMark kHighlightMarks[] = {{{2}, ""}, {{}, "*"}};

// The highlighted entry of the menu on screen (1-based); 0 when none or more than one look
// highlighted.
inline int HighlightedEntry(const Scenario& s, int entries) {
  const HighlightMark& mark = kHighlightMarks[static_cast<int>(s.game.edition.profile)];
  int found = 0;
  for (int i = 1; i <= entries; ++i) {
    const bool lit =
        (mark.inks.empty() || InkColours(s.screen(), 19 + i, 5, 3) == mark.inks) &&
        ReadText(s.screen(), 19 + i, 5, static_cast<int>(mark.text.size())) == mark.text;
    if (lit) {
      if (found != 0) return 0;
      found = i;
    }
  }
  return found;
}

}  // namespace slots::scenario
