#pragma once
// The words a screen reader says for a player who cannot see the screen: what the game
// printed, as the screen shows it, told once, when the player has time to read it.
//
// The screen keeps what text it shows where (Screen::ShownText). At each moment the game
// gives the player to read (a wait for a key, a pause long enough to read), Compose gives
// the text that changed since it last spoke, in reading order:
// - Text on one line (pieces side by side) is read as one line; lines stacked under each
//   other and overlapping are read together as one block (a message box, a page, a menu).
// - A block read before and shown unchanged is not read again; a block that changed is
//   read whole.
// - A menu is a block whose entries but one share a look (colour, or a leading '*'): the
//   one that differs is the highlighted entry. A menu that opens is read with its entries
//   and then its highlighted one; when only the highlight moved, just the newly
//   highlighted entry is read.
// - Text shown and erased before a moment to read it is not lost: it is read first at the
//   next moment (the screen tells the words before a fill paints over text). Text read,
//   erased and drawn again is read again: the player saw it drawn afresh.
// - Notes: words for what the screen shows without text (an indicator taken away).
// - A caption the screen notes (a counter's label) is read only with its figure, never
//   alone; text in a read-once place the screen notes (the hint of the keys) is read the
//   first time it shows.
// - A menu entry's key is said after the entry, without its brackets: "<A> Account" and
//   "<A>ccount" read "Account, key A"; other brackets go too ("<ENTER>" reads "ENTER").

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace slots {

class Words {
 public:
  // Pauses at least this long give the player time to read.
  static constexpr double kReadingPause = 0.5;

  explicit Words(const Screen& screen) : screen_(screen) {}

  // The screen is about to paint over `rect` (absolute pixels): the text there that was
  // not read yet, nor an earlier state of it, is kept to be read.
  void BeforeErase(const Rect& rect);
  // The screen painted over `rect`: the text read there that it erased counts as new when
  // it is drawn again (a coin message shown afresh, a menu's place after it closed).
  void AfterErase(const Rect& rect);
  // Words for a change the screen shows without text, read at the next moment.
  void Note(std::string words) { notes_.push_back(std::move(words)); }
  // What to say now: the erased text not read yet, the notes, then what changed on the
  // screen in reading order; "" when nothing did. What is shown now counts as read.
  std::string Compose();
  // The same, piece by piece. A piece that updates what was read at its place on the
  // screen (a figure counted on, a message replaced, a highlight moved) has that place's
  // number (not 0); a newer update of the same place makes it out of date.
  struct Part {
    std::string text;
    std::uint64_t place = 0;
    bool operator==(const Part&) const = default;
  };
  std::vector<Part> ComposeParts();
  // Everything the screen shows now, whether read before or not, in reading order (what
  // is read does not change).
  std::string ReadAll() const;
  // Pieces read as one: each ends with a stop unless it ends with punctuation.
  static std::string Join(const std::vector<Part>& parts);

  // One line: pieces of text side by side, read as one.
  struct Line {
    Rect rect;
    std::string text;  // as read: spaces collapsed, a leading '*' taken off
    int colour = 0;
    bool starred = false;  // it began with a '*'
    bool caption = false;  // a caption noted by the screen, alone on its line
    bool operator==(const Line&) const = default;
  };
  // Lines stacked under each other, read together.
  struct Block {
    Rect rect;
    std::vector<Line> lines;
    bool operator==(const Block&) const = default;
  };
  // The text on the screen now as blocks in reading order (top to bottom, then left to
  // right).
  std::vector<Block> Look() const;
  // The highlighted line of a menu block, -1 when the block is not a menu.
  static int Highlighted(const Block& block);
  // How a block is read.
  static std::string Read(const Block& block);

 private:
  const Screen& screen_;
  std::vector<Block> read_;      // the blocks shown when the words last spoke
  std::vector<Block> vanished_;  // erased before they were read
  std::vector<std::string> notes_;
  std::vector<std::string> read_once_;  // the read-once blocks read already
};

// A line of code page 437 text as a screen reader should get it: characters that are not
// printable ASCII become spaces, runs of spaces one, none at either end; a dollar sign
// stands against the figure after it ("$   100" reads "$100") and apart from a word
// before it.
std::string Readable(std::string_view text);

// A line read without brackets: a leading key "<A> Account" or "<A>ccount" goes after the
// entry ("Account, key A"); the brackets of other words go ("<ENTER>" reads "ENTER").
std::string Unbracketed(std::string_view line);

}  // namespace slots
