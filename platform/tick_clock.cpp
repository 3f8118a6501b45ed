/*
 * Converts between steady-clock instants and whole ticks counted from start_, rounding down one
 * way and up the other.
 */
#include "platform/tick_clock.h"

#include <cmath>

#include "platform/machine.h"

namespace slots {

std::int64_t TickClock::TicksAt(Clock::time_point t) const {
  const double seconds = std::chrono::duration<double>(t - start_).count();
  return static_cast<std::int64_t>(std::floor(seconds * kTicksPerSecond));
}

TickClock::Clock::time_point TickClock::TimeOfTick(std::int64_t tick) const {
  // The first instant whose tick count is `tick`.
  const auto offset = std::chrono::duration<double>(static_cast<double>(tick) / kTicksPerSecond);
  // Rounding up avoids landing before the tick; the loop makes up any count lost to floating-point
  // error.
  auto t = start_ + std::chrono::ceil<Clock::duration>(offset);
  while (TicksAt(t) < tick) t += Clock::duration(1);
  return t;
}

}  // namespace slots
