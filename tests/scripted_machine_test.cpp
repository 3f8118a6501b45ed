// The test machine's own rules: tones back to back with a 32-tone queue, pauses in whole
// ticks, keys pressed when the game waits or at set times.

#include <gtest/gtest.h>

#include "platform/scripted/scripted_machine.h"

namespace slots {
namespace {

TEST(ScriptedMachine, TonesPlayBackToBackAndAFullQueueWaits) {
  ScriptedMachine m;
  for (int i = 0; i < 40; ++i) m.PlayTone(1000 + i, 1);
  ASSERT_EQ(m.tones().size(), 40u);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(m.tones()[i].frequency, 1000 + i);
    EXPECT_NEAR(m.tones()[i].start, i / kTicksPerSecond, 1e-9) << i;
  }
  // One tone sounds and 32 wait: queuing tone 39 had to wait until tone 7 started.
  EXPECT_NEAR(m.now(), 7 / kTicksPerSecond, 1e-9);
}

TEST(ScriptedMachine, PausesWaitWholeTicks) {
  ScriptedMachine m;
  m.Pause(0);
  EXPECT_EQ(m.now(), 0);
  m.Pause(0.2);  // 4 ticks
  EXPECT_EQ(m.ticks(), 4);
  m.TypeAt(0.5, "x");  // a key pressed during the next pause waits in the buffer
  m.Pause(0.5);        // 9 ticks
  EXPECT_EQ(m.ticks(), 13);
  EXPECT_EQ(m.PollKey(), "x");
  EXPECT_EQ(m.PollKey(), "");
}

TEST(ScriptedMachine, TypedKeysArePressedWhenTheGameWaits) {
  ScriptedMachine m;
  m.Type("a");
  m.TypeAt(0, "b");
  EXPECT_EQ(m.PollKey(), "");  // "a" is not pressed until the game waits
  EXPECT_EQ(m.WaitKey(), "a");
  EXPECT_EQ(m.PollKey(), "b");
  EXPECT_THROW(m.WaitKey(), ScriptExhausted);
}

}  // namespace
}  // namespace slots
