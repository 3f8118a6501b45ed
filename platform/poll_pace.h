#pragma once
// The pace of a loop that polls for keys and does nothing else (AUTOMODE with no coins
// passes the play loop's top like that until S): it passes at most once a display frame.
// A poll that finds no key, follows the previous poll within a frame and has not waited
// since (a pause, a key wait, paced drawing) waits for the next key or the end of that
// frame. A poll after real work or a wait goes on at once. Both machines keep this rule,
// each on its own clock.

#include <algorithm>
#include <chrono>

namespace slots {

// The frame of a display of 60 Hz; the real machine uses its display's own rate.
inline constexpr std::chrono::nanoseconds kNominalFrame{16'666'667};

class PollPace {
 public:
  using Time = std::chrono::nanoseconds;  // on the machine's clock

  // Until when an empty poll made at `now` waits; `now` when it goes on at once.
  Time HoldUntil(Time now) const { return waited_ ? now : std::max(now, free_at_); }
  // A poll returned at `now`; the next one in the same frame is held.
  void Polled(Time now, Time frame) {
    free_at_ = now + frame;
    waited_ = false;
  }
  // The game waited since the last poll: the next poll is not held.
  void Waited() { waited_ = true; }

 private:
  Time free_at_{0};
  bool waited_ = true;
};

}  // namespace slots
