#include "edition_c/layout.h"

namespace slots::edition_c {

void ShowBox(Game& game, const Rect& rect, int frame) {
  game.screen.SetViewport(rect.x1, rect.y1, rect.x2, rect.y2, kBlack, frame);
}

void RemoveBox(Game& game, const Rect& rect) {
  game.screen.SetViewport(rect.x1, rect.y1, rect.x2, rect.y2, kCyan, kCyan);
}

}  // namespace slots::edition_c
