#pragma once
// The time-of-day tick counter (18.2065 Hz) derived from a monotonic clock.

#include <chrono>
#include <cstdint>

namespace slots {

class TickClock {
 public:
  using Clock = std::chrono::steady_clock;
  TickClock() : start_(Clock::now()) {}
  // Ticks since the clock was made.
  std::int64_t Ticks() const { return TicksAt(Clock::now()); }
  std::int64_t TicksAt(Clock::time_point t) const;
  // When tick number `tick` begins.
  Clock::time_point TimeOfTick(std::int64_t tick) const;
  // When a pause of `ticks` begun at `from` ends: once the tick counter has changed that
  // many times, at the start of a tick.
  Clock::time_point EndOfPause(Clock::time_point from, std::int64_t ticks) const {
    return TimeOfTick(TicksAt(from) + ticks);
  }

 private:
  Clock::time_point start_;
};

}  // namespace slots
