#include "programs/run_game.h"

namespace slots {

void RunGame(Game& game, void (*start)(Game& game)) {
  try {
    start(game);
  } catch (const QuitRequested&) {
    game.machine.ShutDown();
  }
}

}  // namespace slots
