// The test machine's own rules: tones back to back with a 32-tone queue, pauses in whole
// ticks, keys pressed when the game waits or at set times.

#include "platform/scripted/scripted_machine.h"

#include <gtest/gtest.h>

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

TEST(ScriptedMachine, TypedKeysWaitForAKeyWaitAndTimedKeysComeAtTheirTime) {
  ScriptedMachine m;
  m.Type("a");
  m.TypeAt(0, "b");
  m.TypeAt(1, "c");
  m.TypeAt(3, "d");
  // "a" is pressed only when the game waits, and hides no timed key from the polls.
  EXPECT_EQ(m.PollKey(), "b");
  EXPECT_EQ(m.PollKey(), "");
  m.Pause(1.1);
  // A key wait takes a waiting key before the player types the next one.
  EXPECT_EQ(m.WaitKey(), "c");
  EXPECT_EQ(m.WaitKey(), "a");
  // With nothing typed, a key wait lasts until the next timed key.
  EXPECT_EQ(m.WaitKey(), "d");
  EXPECT_DOUBLE_EQ(m.now(), 3);
  EXPECT_THROW(m.WaitKey(), ScriptExhausted);
}

TEST(ScriptedMachine, APollingLoopPassesOnceAFrame) {
  // Polling and nothing else, as AUTOMODE with no coins does until S: one pass a frame
  // of 1/60 s, and S is read at its time.
  ScriptedMachine m;
  m.TypeAt(1, "S");
  int empty_polls = 0;
  while (m.PollKey().empty()) ++empty_polls;
  EXPECT_EQ(empty_polls, 60);
  EXPECT_DOUBLE_EQ(m.now(), 1);
  // A poll after a pause, or after drawing that took longer than a frame, goes on at once.
  m.PollKey();
  m.Pause(0.2);
  const double after_pause = m.now();
  m.PollKey();
  EXPECT_EQ(m.now(), after_pause);
  m.screen().SetViewport(0, 0, 199, 199, 1);  // 20 ms of drawing
  const double after_drawing = m.now();
  m.PollKey();
  EXPECT_EQ(m.now(), after_drawing);
}

TEST(ScriptedMachine, ARunThatCannotFinishStopsAndSaysWhereItStood) {
  struct Case {
    const char* name;
    double seconds;
    std::int64_t polls;
    bool pausing;          // the loop pauses instead of polling
    const char* expected;  // in the message
  };
  const Case cases[] = {
      {"polling for a key that never comes", 600, 100000, false,
       "600.000 s of virtual time and 36000 polls"},
      {"polling too often", 1e9, 1000, false, "16.683 s of virtual time and 1001 polls"},
      {"pausing for ever", 600, 100000, true, "600.115 s of virtual time and 0 polls"},
  };
  for (const Case& c : cases) {
    ScriptedMachine m;
    m.set_stall_limit(c.seconds, c.polls);
    m.TypeAt(0, "A");
    m.Type("\r");
    m.Type(" ");
    ASSERT_EQ(m.PollKey(), "A");
    std::string message;
    try {
      for (int pass = 0; pass < 10'000'000; ++pass) {
        if (c.pausing) {
          m.Pause(1);
        } else {
          m.PollKey();
        }
      }
    } catch (const ScriptStalled& stalled) {
      message = stalled.what();
    }
    for (const char* part : {c.expected, "typed for a wait 2 [Enter, Space]",
                             "Last keys taken: 1 [\"A\" at 0.000 s]"}) {
      EXPECT_TRUE(message.find(part) != std::string::npos)
          << c.name << ": no \"" << part << "\" in \"" << message << '"';
    }
  }
}

}  // namespace
}  // namespace slots
