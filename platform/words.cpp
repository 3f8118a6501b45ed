#include "platform/words.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace slots {

namespace {

// Pieces this close side by side (pixels between them) are one line: a word of the pixel
// font and the figure printed beside it. Separate prints on a text row are a cell apart.
constexpr int kSideGap = 2;

bool Overlap(const Rect& a, const Rect& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

Rect Union(const Rect& a, const Rect& b) {
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

// Whether two pieces stand on one line: they share at least half the height of the lower.
bool OneLine(const Rect& a, const Rect& b) {
  const int shared = std::min(a.y2, b.y2) - std::max(a.y1, b.y1) + 1;
  const int height = std::min(a.y2 - a.y1, b.y2 - b.y1) + 1;
  return 2 * shared >= height;
}

bool Contains(const std::vector<Words::Block>& blocks, const Words::Block& block) {
  return std::find(blocks.begin(), blocks.end(), block) != blocks.end();
}

// The same lines at the same places, whatever their colours or stars.
bool SameText(const Words::Block& a, const Words::Block& b) {
  if (a.lines.size() != b.lines.size()) return false;
  for (std::size_t i = 0; i < a.lines.size(); ++i) {
    if (a.lines[i].rect != b.lines[i].rect || a.lines[i].text != b.lines[i].text) return false;
  }
  return true;
}

const Words::Block* FindSameText(const std::vector<Words::Block>& blocks, const Words::Block& b) {
  for (const Words::Block& other : blocks) {
    if (SameText(other, b)) return &other;
  }
  return nullptr;
}

bool EndsWithStop(const std::string& text) {
  return !text.empty() && std::string_view(".!?:;,").find(text.back()) != std::string_view::npos;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 &&
         inner.y2 <= outer.y2;
}

// The number of a place on the screen, never 0.
std::uint64_t PlaceOf(const Rect& r) {
  const auto u = [](int v) { return static_cast<std::uint64_t>(v) & 0xFFFF; };
  return (u(r.x1) << 48 | u(r.y1) << 32 | u(r.x2) << 16 | u(r.y2)) + 1;
}

}  // namespace

std::string Readable(std::string_view text) {
  std::string spaced;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool printable = c > ' ' && c < 127;
    if (printable) {
      spaced += ch;
    } else if (!spaced.empty() && spaced.back() != ' ') {
      spaced += ' ';
    }
  }
  if (!spaced.empty() && spaced.back() == ' ') spaced.pop_back();
  std::string out;
  for (std::size_t i = 0; i < spaced.size(); ++i) {
    const char ch = spaced[i];
    if (ch == '$' && !out.empty() && std::isalnum(static_cast<unsigned char>(out.back()))) {
      out += ' ';
    }
    out += ch;
    if (ch == '$' && i + 2 < spaced.size() && spaced[i + 1] == ' ' &&
        std::isdigit(static_cast<unsigned char>(spaced[i + 2]))) {
      ++i;
    }
  }
  return out;
}

std::string Unbracketed(std::string_view line) {
  std::string text(line);
  std::string key;
  if (text.size() >= 4 && text[0] == '<' && text[2] == '>' &&
      std::isalnum(static_cast<unsigned char>(text[1]))) {
    key = text.substr(1, 1);
    text = text[3] == ' ' ? text.substr(4) : key + text.substr(3);
  }
  // The brackets round a word: "<ENTER>" is read "ENTER".
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t close = text[i] == '<' ? text.find('>', i) : std::string::npos;
    if (close != std::string::npos && close > i + 1 &&
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    text.begin() + static_cast<std::ptrdiff_t>(close),
                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
      out += text.substr(i + 1, close - i - 1);
      i = close;
    } else {
      out += text[i];
    }
  }
  if (!key.empty()) out += ", key " + key;
  return out;
}

std::vector<Words::Block> Words::Look() const {
  std::vector<Screen::TextPiece> pieces = screen_.ShownText();
  std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
    return std::pair(a.rect.x1, a.rect.y1) < std::pair(b.rect.x1, b.rect.y1);
  });

  // Pieces side by side, left to right, make lines.
  std::vector<Line> lines;
  for (const Screen::TextPiece& piece : pieces) {
    std::string text = Readable(piece.text);
    if (text.empty()) continue;
    const auto beside = std::find_if(lines.begin(), lines.end(), [&](const Line& line) {
      const int gap = piece.rect.x1 - line.rect.x2 - 1;
      return gap >= 0 && gap <= kSideGap && OneLine(line.rect, piece.rect);
    });
    if (beside == lines.end()) {
      lines.push_back({piece.rect, std::move(text), piece.colour, false});
    } else {
      beside->rect = Union(beside->rect, piece.rect);
      beside->text = Readable(beside->text + ' ' + text);
    }
  }
  for (Line& line : lines) {
    if (line.text.front() == '*') {
      line.starred = true;
      line.text = Readable(line.text.substr(1));
    }
    line.text = Unbracketed(line.text);
    line.caption = std::any_of(screen_.captions().begin(), screen_.captions().end(),
                               [&](const Screen::Caption& c) {
                                 return Inside(line.rect, c.rect) && line.text == Readable(c.text);
                               });
  }
  std::erase_if(lines, [](const Line& line) { return line.text.empty(); });

  // Lines stacked under each other, top to bottom, make blocks: the next line starts at
  // most half a text row below one of the block's and overlaps it across.
  std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
    return std::pair(a.rect.y1, a.rect.x1) < std::pair(b.rect.y1, b.rect.x1);
  });
  const int stack_gap = screen_.profile().cell_h / 2;
  std::vector<Block> blocks;
  for (Line& line : lines) {
    const auto above = std::find_if(blocks.begin(), blocks.end(), [&](const Block& block) {
      return std::any_of(block.lines.begin(), block.lines.end(), [&](const Line& other) {
        const int gap = line.rect.y1 - other.rect.y2 - 1;
        return gap >= 0 && gap <= stack_gap && line.rect.x1 <= other.rect.x2 &&
               other.rect.x1 <= line.rect.x2;
      });
    });
    if (above == blocks.end()) {
      blocks.push_back({line.rect, {std::move(line)}});
    } else {
      above->rect = Union(above->rect, line.rect);
      above->lines.push_back(std::move(line));
    }
  }
  std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
    return std::pair(a.rect.y1, a.rect.x1) < std::pair(b.rect.y1, b.rect.x1);
  });
  return blocks;
}

int Words::Highlighted(const Block& block) {
  // A heading and at least four entries, or three and the highlighted one.
  const auto n = static_cast<int>(block.lines.size());
  if (n < 5) return -1;
  std::map<std::pair<int, bool>, int> looks;
  for (int i = 1; i < n; ++i) ++looks[{block.lines[i].colour, block.lines[i].starred}];
  if (looks.size() != 2) return -1;
  for (int i = 1; i < n; ++i) {
    if (looks[{block.lines[i].colour, block.lines[i].starred}] == 1) return i;
  }
  return -1;
}

std::string Words::Read(const Block& block) {
  const int highlighted = Highlighted(block);
  std::string out;
  // A menu's entries are read one after another, each with its stop.
  for (const Line& line : block.lines) {
    if (!out.empty()) out += highlighted < 0 || EndsWithStop(out) ? " " : ". ";
    out += line.text;
  }
  if (highlighted >= 0) {
    out += (EndsWithStop(out) ? " " : ". ") + ("Highlighted: " + block.lines[highlighted].text);
  }
  return out;
}

void Words::BeforeErase(const Rect& rect) {
  for (Block& block : Look()) {
    if (!Overlap(block.rect, rect) || Contains(vanished_, block)) continue;
    // What stands where something was read is a later state of it (a figure counted on),
    // not text the player missed.
    const bool read_there = std::any_of(read_.begin(), read_.end(),
                                        [&](const Block& read) { return read.rect == block.rect; });
    if (!read_there) vanished_.push_back(std::move(block));
  }
}

void Words::AfterErase(const Rect& rect) {
  const auto touched = [&](const Block& block) { return Overlap(block.rect, rect); };
  if (std::none_of(read_.begin(), read_.end(), touched)) return;
  const std::vector<Block> now = Look();
  std::erase_if(read_, [&](const Block& block) { return touched(block) && !Contains(now, block); });
}

std::string Words::Join(const std::vector<Part>& parts) {
  std::string out;
  for (const Part& part : parts) {
    if (part.text.empty()) continue;
    if (!out.empty()) out += EndsWithStop(out) ? " " : ". ";
    out += part.text;
  }
  return out;
}

std::string Words::Compose() { return Join(ComposeParts()); }

std::vector<Words::Part> Words::ComposeParts() {
  std::vector<Block> now = Look();
  std::vector<Part> parts;
  // A caption alone waits for its figure; a read-once place is read the first time.
  const auto unread = [&](const Block& block) {
    if (std::all_of(block.lines.begin(), block.lines.end(),
                    [](const Line& line) { return line.caption; })) {
      return false;
    }
    const auto& once = screen_.read_once();
    if (std::none_of(once.begin(), once.end(),
                     [&](const Rect& r) { return Inside(block.rect, r); })) {
      return true;
    }
    const std::string text = Read(block);
    if (std::find(read_once_.begin(), read_once_.end(), text) != read_once_.end()) return false;
    read_once_.push_back(text);
    return true;
  };
  const auto updates = [&](const Block& block) {
    return std::any_of(read_.begin(), read_.end(),
                       [&](const Block& read) { return Overlap(read.rect, block.rect); });
  };
  for (const Block& block : vanished_) {
    if (!Contains(now, block) && unread(block)) parts.push_back({Read(block), 0});
  }
  for (std::string& note : notes_) parts.push_back({std::move(note), 0});
  for (const Block& block : now) {
    if (Contains(read_, block)) continue;
    if (const Block* before = FindSameText(read_, block)) {
      // Only the looks changed: a menu's highlight moved, or nothing worth saying.
      const int highlighted = Highlighted(block);
      if (highlighted >= 0 && highlighted != Highlighted(*before)) {
        parts.push_back({block.lines[highlighted].text, PlaceOf(block.rect)});
      }
      continue;
    }
    if (unread(block)) parts.push_back({Read(block), updates(block) ? PlaceOf(block.rect) : 0});
  }
  read_ = std::move(now);
  vanished_.clear();
  notes_.clear();
  return parts;
}

std::string Words::ReadAll() const {
  std::vector<Part> parts;
  for (const Block& block : Look()) parts.push_back({Read(block), 0});
  return Join(parts);
}

}  // namespace slots
