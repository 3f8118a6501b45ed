// The period tick counter on the real clock: where a pause of whole ticks ends.

#include "platform/tick_clock.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/machine.h"

namespace slots {
namespace {

using Clock = TickClock::Clock;

TEST(TickClock, APauseEndsAsTheCounterChangesForTheLastTime) {
  // A pause of n ticks lasts until the counter has changed n times: it ends at the first
  // instant of tick T + n wherever in tick T it began, so it lasts more than n - 1 ticks
  // and at most n.
  const TickClock clock;
  constexpr std::int64_t kFirst = 10;
  const Clock::time_point start = clock.TimeOfTick(kFirst);
  const Clock::time_point next = clock.TimeOfTick(kFirst + 1);
  const Clock::duration one(1);
  const double tick = 1 / kTicksPerSecond;
  for (const Clock::time_point from : {start, start + (next - start) / 2, next - one}) {
    for (const int ticks : {1, 4, 64}) {
      SCOPED_TRACE(testing::Message()
                   << ticks << " ticks from " << std::chrono::duration<double>(from - start).count()
                   << " s into a tick");
      const Clock::time_point end = clock.EndOfPause(from, ticks);
      EXPECT_EQ(clock.TicksAt(end), kFirst + ticks);
      EXPECT_EQ(clock.TicksAt(end - one), kFirst + ticks - 1);
      const double length = std::chrono::duration<double>(end - from).count();
      EXPECT_GT(length, (ticks - 1) * tick);
      EXPECT_LE(length, ticks * tick + 1e-9);
    }
  }
}

}  // namespace
}  // namespace slots
