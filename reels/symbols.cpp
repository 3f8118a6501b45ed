// Placeholder until this part lands.
#include "reels/symbols.h"

namespace slots {

void DrawSymbol(Game&, int) {}

}  // namespace slots
