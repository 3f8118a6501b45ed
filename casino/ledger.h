#pragma once
// The account: coin charges, the credit increase and the cashier's operations, and the
// service panel where the cashier's messages appear.

#include "game/game.h"

namespace slots {

// Clears the service panel and redraws the AUTOMODE indicator where the panel holds it.
void ClearServicePanel(Game& game);
// Loads $100 and raises the marker by $100. Started by a coin charge
// (auto_credit_call = 1) it returns to its caller and gives LoopTop; started from the
// cashier menu it gives the service menu.
GameStep IncreaseCredit(Game& game);
// Shows the figures and the balance; gives the service menu.
GameStep SettleAccount(Game& game);
// Reopens the account; gives the loop top.
GameStep NewAccount(Game& game);
// Pays the marker out of the credits; gives the loop top.
GameStep PayMarker(Game& game);

}  // namespace slots
