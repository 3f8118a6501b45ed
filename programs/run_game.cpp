/*
 * Calls the edition's start routine; a QuitRequested thrown beneath it ends here.
 */
#include "programs/run_game.h"

namespace slots {

void RunGame(Game& game) {
  try {
    game.record.start(game);
  } catch (const QuitRequested&) {
    game.machine.ShutDown();
  }
}

}  // namespace slots
