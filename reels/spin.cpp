// Placeholder until this part lands.
#include "reels/spin.h"

namespace slots {

GameStep SpinReels(Game&) { return GameStep::LoopTop; }

}  // namespace slots
