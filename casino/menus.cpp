// Placeholder until this part lands.
#include "casino/menus.h"

namespace slots {

GameStep ServiceMenu(Game&) { return GameStep::LoopTop; }
GameStep CashierMenu(Game&) { return GameStep::LoopTop; }

}  // namespace slots
