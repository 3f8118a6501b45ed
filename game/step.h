#pragma once

namespace slots {

// The states the program moves between. Each state's routine runs it to its end and
// names the next one; nothing returns into a state it has left.
enum class GameStep {
  LoopTop,      // the top of the play loop
  Spin,         // SpinReels and the win presentation
  ServiceMenu,  // the casino service menu
  CashierMenu,  // the cashier menu (edition C: its one menu)
  IncreaseCredit,
  Settle,
  NewAccount,  // (edition C: the picture reloaded and the account restarted)
  PayMarker,
  Information,
  EndPlay,
  End,  // the program is over
};

}  // namespace slots
