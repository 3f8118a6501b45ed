// Placeholder until this part lands.
#include "reels/lamps.h"

namespace slots {

void ClearPaylineLamps(Game&) {}
void LightPaylineLamp(Game&, int) {}

}  // namespace slots
