/*
 * Holds the game's screen as one byte of colour per pixel and draws text, points, lines and boxes
 * into it. Points, lines and boxes take coordinates relative to the viewport and are clipped to
 * it, while text sits on a character grid that covers the whole screen. Beside the pixels it
 * records which characters were printed and which words were noted; ShownText compares these
 * records with the pixels, so drawing over text needs no exact bookkeeping. Drawing raises
 * generation_, by which a machine sees that a new frame may be needed. Block fills and pictures
 * that may touch text call the erase observer before and after the change.
 */
#include "platform/screen.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/error.h"
#include "platform/font.h"

namespace slots {

// A profile is opened at once, so that profile_ and the buffers sized by it are valid before the
// game opens a screen of its own.
Screen::Screen() { OpenScreen(ProfileId::A); }

void Screen::OpenScreen(ProfileId id) {
  profile_ = &GetProfile(id);
  pixels_.assign(static_cast<std::size_t>(profile_->width) * profile_->height, 0);
  viewport_ = {0, 0, profile_->width - 1, profile_->height - 1};
  current_ = {profile_->width / 2, profile_->height / 2};
  cursor_row_ = 1;
  cursor_col_ = 1;
  text_colour_ = fill_colour_ = path_colour_ = profile_->HighestColour();
  palette_ = 1;
  // This needs the new profile_, as the table of printed cells is sized by its text grid.
  ForgetText();
  ++generation_;
}

void Screen::Painted(PaintKind kind, std::uint64_t pixels) {
  ++generation_;
  if (paint_observer_ && pixels > 0) paint_observer_(kind, pixels);
}

// Takes screen coordinates with both corners included, and clips to the screen but not to the
// viewport; SetViewport relies on that to paint a border outside it.
void Screen::FillRectAbsolute(const Rect& r, int colour) {
  const int x1 = std::max(r.x1, 0);
  const int y1 = std::max(r.y1, 0);
  const int x2 = std::min(r.x2, width() - 1);
  const int y2 = std::min(r.y2, height() - 1);
  if (x1 > x2 || y1 > y2) return;
  const Rect painted{x1, y1, x2, y2};
  // Asked once, before the fill: ForgetCellsIn drops records, so asking again afterwards could
  // give another answer and leave the observer with a first call but no second.
  const bool text = TextIn(painted);
  if (text) erase_observer_(painted, false);
  const auto c = static_cast<std::uint8_t>(profile_->Reduce(colour));
  for (int y = y1; y <= y2; ++y) {
    std::fill_n(pixels_.begin() + Index(x1, y), x2 - x1 + 1, c);
  }
  // Comparing pixels is not enough here: a printed space filled over with colour 0 would still
  // look intact and count as shown text.
  ForgetCellsIn(painted);
  if (text) erase_observer_(painted, true);
  Painted(PaintKind::Block, static_cast<std::uint64_t>(x2 - x1 + 1) * (y2 - y1 + 1));
}

void Screen::ShowPicture(std::span<const std::uint8_t> pixels, bool whole) {
  // Size and colours are both checked before the first pixel is copied.
  if (pixels.size() != pixels_.size()) {
    Fail("ShowPicture", std::to_string(pixels.size()) + " pixels for the " +
                            std::to_string(width()) + "x" + std::to_string(height()) + " screen");
  }
  const int highest = profile_->HighestColour();
  if (std::any_of(pixels.begin(), pixels.end(),
                  [highest](std::uint8_t p) { return p > highest; })) {
    Fail("ShowPicture", "a colour above " + std::to_string(highest));
  }
  const Rect all{0, 0, width() - 1, height() - 1};
  const bool text = TextIn(all);
  if (text) erase_observer_(all, false);
  std::copy(pixels.begin(), pixels.end(), pixels_.begin());
  // Without `whole` the records stay, and text counts as shown wherever the new picture has the
  // very same pixels.
  if (whole) ForgetText();
  if (text) erase_observer_(all, true);
  ++generation_;
}

void Screen::SetViewport(int x1, int y1, int x2, int y2, std::optional<int> fill,
                         std::optional<int> border) {
  // The corners may come in any order, but a viewport one pixel wide or high is refused.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2 || x1 < 0 || y1 < 0 || x2 >= width() || y2 >= height()) {
    Fail("SetViewport", "corners (" + std::to_string(x1) + "," + std::to_string(y1) + ")-(" +
                            std::to_string(x2) + "," + std::to_string(y2) +
                            ") are equal or off the " + std::to_string(width()) + "x" +
                            std::to_string(height()) + " screen");
  }
  viewport_ = {x1, y1, x2, y2};
  if (fill) FillRectAbsolute(viewport_, *fill);
  if (border) {
    // The border lies one pixel outside the viewport. Sides off the screen are dropped by the
    // fill's clipping: with x1 = 0 the left side would be at column -1 and is not painted.
    const Rect ring{x1 - 1, y1 - 1, x2 + 1, y2 + 1};
    FillRectAbsolute({ring.x1, ring.y1, ring.x2, ring.y1}, *border);
    FillRectAbsolute({ring.x1, ring.y2, ring.x2, ring.y2}, *border);
    FillRectAbsolute({ring.x1, ring.y1, ring.x1, ring.y2}, *border);
    FillRectAbsolute({ring.x2, ring.y1, ring.x2, ring.y2}, *border);
  }
}

// Only the viewport is cleared, but the cursor goes to the first row and column of the whole
// screen's grid.
void Screen::ClearViewport() {
  FillRectAbsolute(viewport_, 0);
  cursor_row_ = 1;
  cursor_col_ = 1;
}

void Screen::SetTextColour(int colour) { text_colour_ = fill_colour_ = profile_->Reduce(colour); }

void Screen::SelectPalette(int palette) {
  if (profile_->id != ProfileId::C || (palette != 0 && palette != 1)) {
    Fail("SelectPalette", "palette " + std::to_string(palette) +
                              " (only 0 or 1, and only on the four-colour screen)");
  }
  palette_ = palette;
  // The fill colour becomes 3 whichever palette is chosen. No pixel changes, yet the generation
  // goes up because the same pixels now stand for other colours.
  fill_colour_ = 3;
  ++generation_;
}

void Screen::MoveCursor(int row, int col) {
  if (row < 1 || row > profile_->text_rows || col < 1 || col > profile_->text_cols) {
    Fail("MoveCursor", "row " + std::to_string(row) + ", column " + std::to_string(col) +
                           " is outside the " + std::to_string(profile_->text_cols) + "x" +
                           std::to_string(profile_->text_rows) + " text grid");
  }
  cursor_row_ = row;
  cursor_col_ = col;
}

void Screen::EndLine() {
  cursor_col_ = 1;
  // Scrolling never happens: the game never ends a line on the last rows.
  if (cursor_row_ < profile_->text_rows) ++cursor_row_;
}

void Screen::PrintText(std::string_view text) {
  const int cols = profile_->text_cols;
  const auto length = static_cast<int>(text.size());
  // Text that does not fit in the rest of the row moves to the next one: at column 78 of 80, five
  // characters would end at 82, while from column 76 they end at 80 and stay. Text longer than a
  // whole row starts where the cursor is and wraps character by character.
  if (cursor_col_ + length - 1 > cols && length <= cols) EndLine();
  for (char ch : text) {
    DrawGlyph(cursor_row_, cursor_col_, static_cast<std::uint8_t>(ch));
    // Wrapping right after the last column keeps the cursor inside the grid, which DrawGlyph needs
    // to index its cell.
    if (++cursor_col_ > cols) EndLine();
  }
  ++generation_;
}

void Screen::DrawGlyph(int row, int col, std::uint8_t code) {
  const int cw = profile_->cell_w;
  const int ch = profile_->cell_h;
  const int x0 = cw * (col - 1);
  const int y0 = ch * (row - 1);
  const std::uint8_t* glyph = GlyphOf(profile_->id, code);
  // Text is always lit on the monochrome screen.
  const auto ink = static_cast<std::uint8_t>(profile_->id == ProfileId::B ? 1 : text_colour_);
  // The 9th column of the monochrome cell repeats the 8th for the line-drawing codes.
  const bool repeat_ninth = code >= 176 && code <= 223;
  // The last text row may reach below the screen: 25 rows of 14 pixels need 350 lines, and on a
  // screen with fewer the surplus is cut off.
  const int rows = std::min(ch, height() - y0);
  // The ink actually used is recorded, not the text colour asked for, because CellIntact compares
  // it with the pixels.
  cells_[static_cast<std::size_t>((row - 1) * profile_->text_cols + col - 1)] = {code, ink, true};
  for (int gy = 0; gy < rows; ++gy) {
    const std::uint8_t bits = glyph[gy];
    std::uint8_t* out = &pixels_[Index(x0, y0 + gy)];
    // Clear bits are written as 0, so a character replaces all that its cell showed before. The
    // highest bit is the leftmost pixel.
    for (int gx = 0; gx < 8; ++gx) out[gx] = (bits & (0x80 >> gx)) ? ink : 0;
    if (cw == 9) out[8] = (repeat_ninth && (bits & 1)) ? ink : 0;
  }
}

// --- the text it shows -------------------------------------------------------------------

namespace {

// Corners are included, so rectangles that share a single row or column of pixels overlap.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

}  // namespace

void Screen::NoteCaption(const Rect& rect, std::string text) {
  Caption caption{rect, std::move(text)};
  // The same caption noted again and again, as by a loop that redraws, is kept once.
  if (std::find(captions_.begin(), captions_.end(), caption) == captions_.end()) {
    captions_.push_back(std::move(caption));
  }
}

void Screen::NoteReadOnce(const Rect& rect) {
  if (std::find(read_once_.begin(), read_once_.end(), rect) == read_once_.end()) {
    read_once_.push_back(rect);
  }
}

// Drops the printed cells and noted words; the captions and read-once places stay.
void Screen::ForgetText() {
  cells_.assign(static_cast<std::size_t>(profile_->text_rows) * profile_->text_cols, {});
  noted_.clear();
}

// Works out the cell's pixels again from the recorded code and ink and compares them one by one.
// It must follow DrawGlyph exactly, with the ninth column and the cut last row, or text just
// printed would count as drawn over.
bool Screen::CellIntact(int row, int col) const {
  const PrintedCell& cell =
      cells_[static_cast<std::size_t>((row - 1) * profile_->text_cols + col - 1)];
  if (!cell.printed) return false;
  const int cw = profile_->cell_w;
  const int x0 = cw * (col - 1);
  const int y0 = profile_->cell_h * (row - 1);
  const std::uint8_t* glyph = GlyphOf(profile_->id, cell.code);
  const bool repeat_ninth = cell.code >= 176 && cell.code <= 223;
  const int rows = std::min(profile_->cell_h, height() - y0);
  for (int gy = 0; gy < rows; ++gy) {
    const std::uint8_t bits = glyph[gy];
    const std::uint8_t* at = &pixels_[Index(x0, y0 + gy)];
    for (int gx = 0; gx < 8; ++gx) {
      if (at[gx] != ((bits & (0x80 >> gx)) ? cell.ink : 0)) return false;
    }
    if (cw == 9 && at[8] != ((repeat_ninth && (bits & 1)) ? cell.ink : 0)) return false;
  }
  return true;
}

bool Screen::NotedIntact(const NotedWords& words) const {
  const Rect& r = words.piece.rect;
  const int w = r.x2 - r.x1 + 1;
  for (int y = r.y1; y <= r.y2; ++y) {
    // The saved pixels lie row after row without gaps, so row y of the rectangle starts at (y -
    // r.y1) * w.
    if (!std::equal(pixels_.begin() + Index(r.x1, y), pixels_.begin() + Index(r.x1, y) + w,
                    words.pixels.begin() + static_cast<std::ptrdiff_t>(y - r.y1) * w)) {
      return false;
    }
  }
  return true;
}

// Call this after the words are drawn: the pixels now in the rectangle are saved, and the words
// count as shown only while these stay the same.
void Screen::NoteWords(const Rect& rect, std::string text, int colour) {
  // Clipping comes first, so that the copy below stays inside the pixel buffer; a rectangle wholly
  // off the screen is not noted.
  const Rect r{std::max(rect.x1, 0), std::max(rect.y1, 0), std::min(rect.x2, width() - 1),
               std::min(rect.y2, height() - 1)};
  if (r.x1 > r.x2 || r.y1 > r.y2) return;
  // Words drawn over, or noted again at the same place, are forgotten.
  std::erase_if(noted_, [&](const NotedWords& w) { return w.piece.rect == r || !NotedIntact(w); });
  NotedWords words{{r, std::move(text), colour}, {}};
  for (int y = r.y1; y <= r.y2; ++y) {
    words.pixels.insert(words.pixels.end(), pixels_.begin() + Index(r.x1, y),
                        pixels_.begin() + Index(r.x2, y) + 1);
  }
  noted_.push_back(std::move(words));
}

// Each unbroken run of intact cells in a row becomes one piece, spaces included; the noted words
// that are still intact follow after all the rows.
std::vector<Screen::TextPiece> Screen::ShownText() const {
  std::vector<TextPiece> pieces;
  const int cols = profile_->text_cols;
  const int cw = profile_->cell_w;
  const int ch = profile_->cell_h;
  for (int row = 1; row <= profile_->text_rows; ++row) {
    for (int col = 1; col <= cols;) {
      if (!CellIntact(row, col)) {
        ++col;
        continue;
      }
      TextPiece piece;
      piece.colour = -1;
      const int first = col;
      for (; col <= cols && CellIntact(row, col); ++col) {
        const PrintedCell& cell = cells_[static_cast<std::size_t>((row - 1) * cols + col - 1)];
        piece.text += static_cast<char>(cell.code);
        // The first character that is not a space gives the piece its colour, as a space shows no
        // ink. A run of spaces alone keeps -1 and gets 0 below.
        if (piece.colour < 0 && cell.code != ' ') piece.colour = cell.ink;
      }
      // `col` is now one past the run. With cells 8 wide, a run from column 3 to 7 has first = 3
      // and col = 8, so it covers x = 16 to 55, five cells.
      piece.rect = {(first - 1) * cw, (row - 1) * ch, (col - 1) * cw - 1,
                    std::min(row * ch, height()) - 1};
      if (piece.colour < 0) piece.colour = 0;
      pieces.push_back(std::move(piece));
    }
  }
  for (const NotedWords& words : noted_) {
    if (NotedIntact(words)) pieces.push_back(words.piece);
  }
  return pieces;
}

void Screen::ForgetCellsIn(const Rect& r) {
  const int cw = profile_->cell_w;
  const int ch = profile_->cell_h;
  // The cells wholly inside: the first whose left (top) edge is inside, to the last whose
  // right (bottom) edge is.
  const int first_col = (r.x1 + cw - 1) / cw;
  // Columns and rows count from 0 here. With cells 8 wide and x from 4 to 31, first_col is 11 / 8
  // = 1 and last_col is 32 / 8 - 1 = 3. Cell 0 is only partly covered and keeps its record, which
  // CellIntact then checks against the pixels.
  const int last_col = std::min((r.x2 + 1) / cw, profile_->text_cols) - 1;
  const int first_row = (r.y1 + ch - 1) / ch;
  const int last_row = std::min((r.y2 + 1) / ch, profile_->text_rows) - 1;
  for (int row = first_row; row <= last_row; ++row) {
    for (int col = first_col; col <= last_col; ++col) {
      cells_[static_cast<std::size_t>(row * profile_->text_cols + col)].printed = false;
    }
  }
}

bool Screen::TextIn(const Rect& r) const {
  // Only the erase observer needs the answer, so without one the search is skipped.
  if (!erase_observer_) return false;
  const int cols = profile_->text_cols;
  // Unlike ForgetCellsIn, this counts cells that the rectangle only touches. It goes by the
  // records without comparing pixels, so text already drawn over may still count.
  const int last_row = std::min(r.y2 / profile_->cell_h + 1, profile_->text_rows);
  const int last_col = std::min(r.x2 / profile_->cell_w + 1, cols);
  for (int row = r.y1 / profile_->cell_h + 1; row <= last_row; ++row) {
    for (int col = r.x1 / profile_->cell_w + 1; col <= last_col; ++col) {
      const PrintedCell& cell = cells_[static_cast<std::size_t>((row - 1) * cols + col - 1)];
      if (cell.printed && cell.code != ' ') return true;
    }
  }
  return std::any_of(noted_.begin(), noted_.end(),
                     [&](const NotedWords& words) { return Overlap(words.piece.rect, r); });
}

void Screen::PlotPoint(int x, int y, int colour) {
  // The sum is made in 64 bits, as a coordinate near the limit of int would overflow when the
  // viewport's corner is added. current_ keeps the coordinates relative to the viewport.
  PutClipped(std::int64_t{viewport_.x1} + x, std::int64_t{viewport_.y1} + y,
             profile_->Reduce(colour));
  current_ = {x, y};
  ++generation_;
}

void Screen::LineAbsolute(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                          int colour) {
  // Bresenham: one pixel for every step along the longer (major) axis and, on the other
  // (minor) axis, the pixel nearest the exact line; where the exact line passes exactly
  // halfway between two pixels, the one farther from (x1, y1). With m steps and a minor
  // extent of d, step i is offset floor((2 d i + m) / (2 m)) on the minor axis.
  //
  // Only the steps whose major coordinate lies in the viewport are walked, from the offset
  // and error of the first of them; every pixel is then clipped on its own. So a clipped
  // line keeps exactly the pixels of the whole line that fall inside, and no line takes
  // more steps than the viewport is wide or high, however far away its ends are.
  ++generation_;
  const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  const std::int64_t u1 = steep ? y1 : x1;  // major axis
  const std::int64_t u2 = steep ? y2 : x2;
  const std::int64_t v1 = steep ? x1 : y1;  // minor axis
  const std::int64_t v2 = steep ? x2 : y2;
  const std::int64_t su = u2 < u1 ? -1 : 1;
  const std::int64_t sv = v2 < v1 ? -1 : 1;
  const std::int64_t m = std::abs(u2 - u1);
  const std::int64_t d = std::abs(v2 - v1);  // at most m
  const std::int64_t lo = steep ? viewport_.y1 : viewport_.x1;
  const std::int64_t hi = steep ? viewport_.y2 : viewport_.x2;
  // The steps 0..m whose major coordinate u1 + su i lies in lo..hi.
  const std::int64_t first = std::max<std::int64_t>(0, su > 0 ? lo - u1 : u1 - hi);
  // A line from u1 = -10 with m = 20, going up, in a viewport from 0 to 319 has first = 10 and
  // last = 20, so only u = 0 to 10 is walked.
  const std::int64_t last = std::min(m, su > 0 ? hi - u1 : u1 - lo);
  if (first > last) return;
  auto put = [&](std::int64_t u, std::int64_t v) {
    if (steep) {
      PutClipped(v, u, colour);
    } else {
      PutClipped(u, v, colour);
    }
  };
  // A line of one point has no major axis to step along, and must leave before the division by m
  // below.
  if (m == 0) {
    put(u1, v1);
    return;
  }
  // The offset k at the first step: d first = k m + r. With the coordinates within
  // 2^31 + 2^21 of 0, d is below 2^32 + 2^22 and first below 2^31 + 2^22, so the product
  // fits in 64 unsigned bits.
  const std::uint64_t product = static_cast<std::uint64_t>(d) * static_cast<std::uint64_t>(first);
  // With d = 3, m = 10 and first = 4 the product is 12, so k = 1 and r = 2; e becomes 14, below
  // 20, and the walk starts one minor pixel from v1, as the formula above gives.
  auto k = static_cast<std::int64_t>(product / static_cast<std::uint64_t>(m));
  const auto r = static_cast<std::int64_t>(product % static_cast<std::uint64_t>(m));
  // e = 2 d i + m - 2 m k stays in 0 .. 2m - 1; reaching 2m means the next minor pixel.
  std::int64_t e = 2 * r + m;
  // r is below m, so e starts below 3m and a single correction brings it into range.
  if (e >= 2 * m) {
    e -= 2 * m;
    ++k;
  }
  // For d = 2 and m = 4, e runs 4, 0, 4, 0, 4 and k runs 0, 1, 1, 2, 2: step 1 lies exactly
  // halfway and takes the farther pixel.
  for (std::int64_t i = first;; ++i) {
    put(u1 + su * i, v1 + sv * k);
    if (i == last) break;
    e += 2 * d;
    // d is at most m, so e grows by at most 2m and one step never moves more than one minor pixel.
    if (e >= 2 * m) {
      e -= 2 * m;
      ++k;
    }
  }
}

void Screen::DrawLine(int x1, int y1, int x2, int y2, int colour) {
  const std::int64_t ox = viewport_.x1;
  const std::int64_t oy = viewport_.y1;
  LineAbsolute(ox + x1, oy + y1, ox + x2, oy + y2, profile_->Reduce(colour));
  current_ = {x2, y2};
}

void Screen::DrawBox(int x1, int y1, int x2, int y2, int colour) {
  const int c = profile_->Reduce(colour);
  const std::int64_t ox = viewport_.x1;
  const std::int64_t oy = viewport_.y1;
  LineAbsolute(ox + x1, oy + y1, ox + x2, oy + y1, c);
  LineAbsolute(ox + x2, oy + y1, ox + x2, oy + y2, c);
  LineAbsolute(ox + x2, oy + y2, ox + x1, oy + y2, c);
  LineAbsolute(ox + x1, oy + y2, ox + x1, oy + y1, c);
  // The last line ends at the first corner, but the current point is the second one, as after
  // DrawLine and FillBox.
  current_ = {x2, y2};
}

void Screen::FillBox(int x1, int y1, int x2, int y2, int colour) {
  // Set before the early return, so the current point moves even when nothing of the box is
  // visible.
  current_ = {x2, y2};
  const std::int64_t ox = viewport_.x1;
  const std::int64_t oy = viewport_.y1;
  // The clipping to the viewport has to happen here, since FillRectAbsolute only knows the
  // screen's edges. With a viewport from x = 100 to 199, a box from 50 to 500 becomes 150 to 199.
  // The clipped values also fit in int again for the casts below.
  const std::int64_t left = std::max<std::int64_t>(std::min(x1, x2) + ox, viewport_.x1);
  const std::int64_t top = std::max<std::int64_t>(std::min(y1, y2) + oy, viewport_.y1);
  const std::int64_t right = std::min<std::int64_t>(std::max(x1, x2) + ox, viewport_.x2);
  const std::int64_t bottom = std::min<std::int64_t>(std::max(y1, y2) + oy, viewport_.y2);
  if (left > right || top > bottom) return;
  FillRectAbsolute({static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                    static_cast<int>(bottom)},
                   colour);
}

}  // namespace slots
