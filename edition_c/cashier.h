#pragma once
// Edition C's cabinet picture, its opening, the automatic raise of the marker and its one
// dialog: the cashier menu of four entries (MARKER, PLAY, NEW, QUIT).

#include <string_view>

#include "game/game.h"

namespace slots::edition_c {

// Loads the cabinet picture over the whole screen; a picture that is missing or does not
// cover the whole screen stops the program with a report naming the file.
void LoadCabinetPicture(Game& game);
// The opening box ($100 MARKER OK), then the account opened at $100 on a $100 marker.
void ShowOpeningC(Game& game);
// The cashier advances $100 more on the marker; returns to the caller.
void RaiseMarker(Game& game);
// The cashier menu: a state; gives the loop top, or End for QUIT.
GameStep QuickCashierMenu(Game& game);
// One step of paying the marker back: all the credits when the marker is larger, else
// $100. Either figure may end up negative.
void PayMarkerStep(Game& game);
// The key a tap on screen pixel (x, y) presses: an entry of the cashier menu while it
// waits for a key, or a key of the cabinet's key panel; "" for anywhere else.
std::string_view TapKeyC(const Game& game, int x, int y);
// A fresh picture, the opening and a new account; gives the loop top.
GameStep RestartAccount(Game& game);

}  // namespace slots::edition_c
