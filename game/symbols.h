#pragma once
// The reel symbols by their numbers, as the strips, the payoff table, the symbols' colours
// and every drawing of them count them.

namespace slots {

enum Symbol : int {
  kLemon = 1,
  kCherries = 2,
  kRedBall = 3,
  kPlum = 4,
  kBell = 5,
  kBar = 6,
  kSeven = 7,
};

}  // namespace slots
