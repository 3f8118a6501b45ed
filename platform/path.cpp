// Path drawings from command strings: M x,y moves to a point, U/D/L/R n go n pixels up,
// down, left or right (1 without a number), C n sets the path colour. Every move draws a
// line, both ends included, in the path colour. Commands are separated by commas,
// semicolons or blanks; letters may be in either case.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "platform/error.h"
#include "platform/screen.h"

namespace slots {

namespace {

// Numbers and the points they lead to are kept within this range, so an absurd number
// can neither overflow nor make a line of billions of pixels.
constexpr std::int64_t kLimit = 32767;

class PathReader {
 public:
  explicit PathReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  std::size_t position() const { return pos_ + 1; }

  void SkipSeparators() {
    while (!AtEnd() && IsSeparator(text_[pos_])) ++pos_;
  }
  void SkipBlanks() {
    while (!AtEnd() && text_[pos_] == ' ') ++pos_;
  }
  char Next() { return text_[pos_++]; }
  bool Peek(char c) const { return !AtEnd() && text_[pos_] == c; }
  bool AtDigit() const { return !AtEnd() && std::isdigit(static_cast<unsigned char>(text_[pos_])); }
  // A run of digits, held at kLimit when it is larger.
  std::int64_t Number() {
    std::int64_t n = 0;
    while (AtDigit()) n = std::min(kLimit, n * 10 + (Next() - '0'));
    return n;
  }

 private:
  static bool IsSeparator(char c) { return c == ',' || c == ';' || c == ' ' || c == '\t'; }

  std::string_view text_;
  std::size_t pos_ = 0;
};

[[noreturn]] void Malformed(std::string_view commands, std::size_t position,
                            const std::string& problem) {
  Fail("DrawPath", problem + " at character " + std::to_string(position) + " of \"" +
                       std::string(commands) + "\"");
}

int Clamp(std::int64_t v) { return static_cast<int>(std::clamp(v, -kLimit, kLimit)); }

}  // namespace

void Screen::DrawPath(std::string_view commands) {
  PathReader in(commands);
  for (;;) {
    in.SkipSeparators();
    if (in.AtEnd()) break;
    const std::size_t at = in.position();
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(in.Next())));
    in.SkipBlanks();
    std::int64_t tx = current_.x;
    std::int64_t ty = current_.y;
    switch (letter) {
      case 'M': {
        if (!in.AtDigit()) Malformed(commands, in.position(), "M needs a point x,y");
        tx = in.Number();
        in.SkipBlanks();
        if (!in.Peek(',')) Malformed(commands, in.position(), "M needs a point x,y");
        in.Next();
        in.SkipBlanks();
        if (!in.AtDigit()) Malformed(commands, in.position(), "M needs a point x,y");
        ty = in.Number();
        break;
      }
      case 'U':
      case 'D':
      case 'L':
      case 'R': {
        const std::int64_t n = in.AtDigit() ? in.Number() : 1;
        if (letter == 'U') ty -= n;
        if (letter == 'D') ty += n;
        if (letter == 'L') tx -= n;
        if (letter == 'R') tx += n;
        break;
      }
      case 'C': {
        if (!in.AtDigit()) Malformed(commands, in.position(), "C needs a colour number");
        path_colour_ = profile_->Reduce(static_cast<int>(in.Number()));
        continue;
      }
      default:
        Malformed(commands, at, std::string("unknown command '") + commands[at - 1] + "'");
    }
    const Point from{Clamp(current_.x), Clamp(current_.y)};
    const Point to{Clamp(tx), Clamp(ty)};
    LineAbsolute(viewport_.x1 + from.x, viewport_.y1 + from.y, viewport_.x1 + to.x,
                 viewport_.y1 + to.y, path_colour_);
    current_ = to;
  }
}

}  // namespace slots
