#pragma once
// The one graphics screen of a program: an indexed framebuffer (one byte per pixel, the
// colour number) with its drawing state, text printing and every drawing primitive. Pure
// computation on memory; a Machine shows the pixels.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"

namespace slots {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {  // inclusive corners, absolute pixels
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  bool operator==(const Rect&) const = default;
};

class Screen {
 public:
  // What kind of painting an operation did; the period machine took different times.
  enum class PaintKind : std::uint8_t { Block, Area, Pattern };
  // Called after every fill with the number of pixels it painted, so a machine can charge
  // the period machine's drawing time.
  using PaintObserver = std::function<void(PaintKind kind, std::uint64_t pixels)>;
  // Called before (`done` false) and after (`done` true) a fill or a picture paints over
  // text the screen shows, with the rectangle it paints (absolute pixels), so that the
  // words can look at the text before and after.
  using EraseObserver = std::function<void(const Rect& rect, bool done)>;

  // A piece of text the screen shows: its pixels (absolute, inclusive corners), its
  // characters (code page 437, spaces included) and the colour of its ink.
  struct TextPiece {
    Rect rect;
    std::string text;
    int colour = 0;
    bool operator==(const TextPiece&) const = default;
  };

  Screen();

  // --- screen and drawing state -------------------------------------------------------
  void OpenScreen(ProfileId profile);
  void SetViewport(int x1, int y1, int x2, int y2, std::optional<int> fill = {},
                   std::optional<int> border = {});
  void ClearViewport();
  void SetTextColour(int colour);
  void SelectPalette(int palette);
  void MoveCursor(int row, int col);
  void PrintText(std::string_view text);
  void EndLine();

  // --- drawing primitives (viewport coordinates) ---------------------------------------
  void PlotPoint(int x, int y, int colour);
  void DrawLine(int x1, int y1, int x2, int y2, int colour);
  void DrawBox(int x1, int y1, int x2, int y2, int colour);
  void FillBox(int x1, int y1, int x2, int y2, int colour);
  // Angles in radians; both or neither. A negative angle also draws the radius line.
  void DrawEllipse(int x, int y, int r, int colour, std::optional<double> start = {},
                   std::optional<double> end = {}, std::optional<double> aspect = {});
  void FillArea(int x, int y, int fill, std::optional<int> border = {});
  void FillAreaWithPattern(int x, int y, std::string_view pattern, std::optional<int> border = {});
  void DrawPath(std::string_view commands);
  // A picture shown over the screen: `pixels` (a colour for each pixel of the screen, row
  // by row) take the place of the screen's. A picture of the whole screen (`whole`) leaves
  // none of the text shown before; otherwise text whose pixels it left as they were still
  // shows. Pixels of another number than the screen's, or a colour it has not, Fail().
  void ShowPicture(std::span<const std::uint8_t> pixels, bool whole);

  // --- reading the screen -------------------------------------------------------------
  const Profile& profile() const { return *profile_; }
  int width() const { return profile_->width; }
  int height() const { return profile_->height; }
  std::uint8_t Pixel(int x, int y) const { return pixels_[Index(x, y)]; }  // absolute
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  Rect viewport() const { return viewport_; }
  Point current_point() const { return current_; }
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  int text_colour() const { return text_colour_; }
  int fill_colour() const { return fill_colour_; }
  int path_colour() const { return path_colour_; }
  int palette() const { return palette_; }
  // Counts every change of the pixels, so a presenter can skip unchanged frames.
  std::uint64_t generation() const { return generation_; }

  // --- the text it shows ----------------------------------------------------------------
  // Words drawn otherwise than with the screen's font (a pixel font, a picture's caption)
  // at `rect` (absolute pixels, clipped to the screen): they count as shown while the
  // pixels of `rect` stay as they are now.
  void NoteWords(const Rect& rect, std::string text, int colour);
  // How a reader takes some text, noted once for the session: a caption (`text` inside
  // `rect`, a label such as a counter's) is read only with the figure beside or under it,
  // never alone; text inside a read-once `rect` (a hint of the keys) is read the first
  // time it shows.
  struct Caption {
    Rect rect;
    std::string text;
    bool operator==(const Caption&) const = default;
  };
  void NoteCaption(const Rect& rect, std::string text);
  void NoteReadOnce(const Rect& rect);
  const std::vector<Caption>& captions() const { return captions_; }
  const std::vector<Rect>& read_once() const { return read_once_; }
  // The text shown now, in no particular order: on each text row, the runs of cells whose
  // printed glyph is still intact, pixel for pixel; and the noted words whose pixels are
  // unchanged.
  std::vector<TextPiece> ShownText() const;

  void set_paint_observer(PaintObserver observer) { paint_observer_ = std::move(observer); }
  void set_erase_observer(EraseObserver observer) { erase_observer_ = std::move(observer); }

 private:
  int Index(int x, int y) const { return y * profile_->width + x; }
  // Absolute coordinates are 64-bit where they are an int argument plus the viewport's
  // corner, which need not fit in an int.
  bool InViewport(std::int64_t ax, std::int64_t ay) const {
    return ax >= viewport_.x1 && ax <= viewport_.x2 && ay >= viewport_.y1 && ay <= viewport_.y2;
  }
  // Absolute pixel, clipped to the viewport.
  void PutClipped(std::int64_t ax, std::int64_t ay, int colour) {
    if (InViewport(ax, ay)) {
      pixels_[Index(static_cast<int>(ax), static_cast<int>(ay))] =
          static_cast<std::uint8_t>(colour);
    }
  }
  void FillRectAbsolute(const Rect& r, int colour);  // clipped to the screen
  // Clipped to the viewport; the coordinates lie within 2^31 + 2^21 of 0.
  void LineAbsolute(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int colour);
  void DrawGlyph(int row, int col, std::uint8_t code);
  // Every fill reports here: block fills (viewports, boxes), area fills, pattern fills.
  void Painted(PaintKind kind, std::uint64_t pixels);

  // A glyph printed in a text cell, as DrawGlyph drew it.
  struct PrintedCell {
    std::uint8_t code = 0;
    std::uint8_t ink = 0;
    bool printed = false;
  };
  struct NotedWords {
    TextPiece piece;
    std::vector<std::uint8_t> pixels;  // the rectangle's pixels when noted, row by row
  };
  // Forgets every printed cell and noted word (a new screen, a picture over all of it).
  void ForgetText();
  // Whether the glyph printed at (row, col) (1-based) still shows, pixel for pixel.
  bool CellIntact(int row, int col) const;
  bool NotedIntact(const NotedWords& words) const;
  // Forgets the cells wholly inside the absolute rectangle, which a fill painted over.
  void ForgetCellsIn(const Rect& r);
  // Whether the absolute rectangle holds printed or noted text, when an erase observer
  // wants to know.
  bool TextIn(const Rect& r) const;

  const Profile* profile_;
  std::vector<std::uint8_t> pixels_;
  Rect viewport_;
  Point current_;
  int cursor_row_ = 1;
  int cursor_col_ = 1;
  int text_colour_ = 0;
  int fill_colour_ = 0;
  int path_colour_ = 0;
  int palette_ = 1;
  std::uint64_t generation_ = 0;
  PaintObserver paint_observer_;
  EraseObserver erase_observer_;
  std::vector<PrintedCell> cells_;  // text_rows x text_cols, row by row
  std::vector<NotedWords> noted_;
  std::vector<Caption> captions_;
  std::vector<Rect> read_once_;
};

}  // namespace slots
