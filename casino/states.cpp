/*
 * Runs the routine that belongs to a step and passes its result back as the next step. It keeps no
 * state of its own, so the caller has to feed each result into the next call.
 */
#include "casino/states.h"

#include "casino/ledger.h"
#include "casino/menus.h"
#include "casino/play_loop.h"
#include "casino/screens.h"
#include "platform/error.h"
#include "reels/win.h"

namespace slots {

GameStep RunState(Game& game, GameStep step) {
  switch (step) {
    case GameStep::LoopTop:
      return PlayLoop(game);
    case GameStep::Spin:
      return SpinReels(game);
    case GameStep::ServiceMenu:
      return ServiceMenu(game);
    case GameStep::CashierMenu:
      return CashierMenu(game);
    case GameStep::Information:
      return ShowInformation(game);
    case GameStep::EndPlay:
      return EndPlay(game);
    case GameStep::IncreaseCredit:
      return IncreaseCredit(game);
    case GameStep::Settle:
      return SettleAccount(game);
    case GameStep::NewAccount:
      return NewAccount(game);
    case GameStep::PayMarker:
      return PayMarker(game);
    // End has no routine and falls through to the failure below, so a caller must stop on End and
    // not pass it in.
    case GameStep::End:
      break;
  }
  Fail("RunState", "state " + std::to_string(static_cast<int>(step)) + " has no routine");
}

}  // namespace slots
