#include "casino/states.h"

#include "casino/ledger.h"
#include "casino/play_loop.h"
#include "platform/error.h"

namespace slots {

GameStep RunState(Game& game, GameStep step) {
  switch (step) {
    case GameStep::LoopTop:
      return PlayLoop(game);
    case GameStep::Spin:
      // The reels are not built yet: a spin asked for ends at the loop top.
      return GameStep::LoopTop;
    case GameStep::ServiceMenu:
      // The menus are not built yet: back to the loop top.
      return GameStep::LoopTop;
    case GameStep::IncreaseCredit:
      return IncreaseCredit(game);
    case GameStep::Settle:
      return SettleAccount(game);
    case GameStep::NewAccount:
      return NewAccount(game);
    case GameStep::PayMarker:
      return PayMarker(game);
    case GameStep::CashierMenu:
    case GameStep::Information:
    case GameStep::EndPlay:
    case GameStep::End:
      break;
  }
  Fail("RunState", "state " + std::to_string(static_cast<int>(step)) + " has no routine");
}

}  // namespace slots
