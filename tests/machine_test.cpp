// The range checks of the machine's services: a tone or a pause outside its range is a
// programming error that does nothing; the limits themselves are accepted.

#include "platform/machine.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "platform/error.h"
#include "platform/scripted/scripted_machine.h"

namespace slots {
namespace {

TEST(Machine, TonesAndPausesAreCheckedAgainstTheirLimits) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr int kIntMin = std::numeric_limits<int>::min();
  enum class Call { Tone, Pause };
  struct Case {
    Call call;
    int frequency;  // tones only
    double amount;  // ticks of a tone, seconds of a pause
    bool accepted;
  };
  const Case cases[] = {
      {Call::Tone, 37, 1, true},           {Call::Tone, 36, 1, false},
      {Call::Tone, kIntMin, 1, false},     {Call::Tone, 18000, 0, true},
      {Call::Tone, 440, -0.001, false},    {Call::Tone, 440, 65535, true},
      {Call::Tone, 440, 65535.001, false}, {Call::Tone, 440, kNan, false},
      {Call::Tone, 440, -kNan, false},     {Call::Tone, 440, kInf, false},
      {Call::Pause, 0, 0, true},           {Call::Pause, 0, -0.001, false},
      {Call::Pause, 0, 86400, true},       {Call::Pause, 0, 86400.001, false},
      {Call::Pause, 0, kNan, false},       {Call::Pause, 0, -kInf, false},
  };
  for (const Case& c : cases) {
    ScriptedMachine m;
    // A day's pause is not a stalled run.
    m.set_stall_limit(std::numeric_limits<double>::infinity(),
                      std::numeric_limits<std::int64_t>::max());
    const bool tone = c.call == Call::Tone;
    const std::function<void()> call = [&] {
      if (tone) {
        m.PlayTone(c.frequency, c.amount);
      } else {
        m.Pause(c.amount);
      }
    };
    std::ostringstream where;
    where << (tone ? "PlayTone(" + std::to_string(c.frequency) + ", " : "Pause(") << c.amount
          << ")";
    if (c.accepted) {
      EXPECT_NO_THROW(call()) << where.str();
      if (tone) {
        ASSERT_EQ(m.tones().size(), 1u) << where.str();
        EXPECT_EQ(m.tones()[0].frequency, c.frequency) << where.str();
        EXPECT_EQ(m.tones()[0].ticks, c.amount) << where.str();
      } else {
        EXPECT_EQ(m.ticks(), PauseTicks(c.amount)) << where.str();
      }
    } else {
      EXPECT_THROW(call(), ProgramError) << where.str();
      EXPECT_TRUE(m.tones().empty()) << where.str();
      EXPECT_EQ(m.now(), 0) << where.str();
      EXPECT_EQ(m.presents(), 0) << where.str();
    }
  }
}

}  // namespace
}  // namespace slots
