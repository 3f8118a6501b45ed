/*
 * Works out where the money captions stand and paints the boxes laid over the cabinet picture.
 * ShowBox and RemoveBox both leave the box's viewport in force.
 */
#include "edition_c/layout.h"

#include "edition_c/pixel_font.h"

namespace slots::edition_c {

std::array<Caption, 4> MoneyCaptions(const EditionValues& e) {
  const struct {
    int row;
    std::string_view text;
  } kFigures[] = {{e.money.credits_row, "CREDITS"},
                  {e.money.plays_row, "PLAYS"},
                  {e.money.payoffs_row, "PAID"},
                  {e.money.marker_row, "MARKER"}};
  // Centred over the figure's five cells, a text row above it.
  const int left = 8 * (e.money.col - 1);
  std::array<Caption, 4> captions;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    // Rows and columns count from 1 in cells of 8 pixels. Row 8 and column 4 give top 56 and left
    // 24, so the caption starts at y 48, centred on x 44.
    const int top = 8 * (kFigures[i].row - 1);
    captions[i] = {kFigures[i].text, {left + 20 - PixelTextWidth(kFigures[i].text) / 2, top - 8}};
  }
  return captions;
}

void ShowBox(Game& game, const Rect& rect, int frame) {
  game.screen.SetViewport(rect.x1, rect.y1, rect.x2, rect.y2, kBlack, frame);
}

void RemoveBox(Game& game, const Rect& rect) {
  game.screen.SetViewport(rect.x1, rect.y1, rect.x2, rect.y2, kCyan, kCyan);
}

}  // namespace slots::edition_c
