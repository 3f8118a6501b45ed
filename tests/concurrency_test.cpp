// The tone queue and the key buffer are the only state shared with other threads (the
// audio callback, the event pump). These tests hammer them from two threads; they are
// built with ThreadSanitizer by `make tsan`.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/key_buffer.h"
#include "platform/synth.h"
#include "platform/tone_queue.h"

namespace slots {
namespace {

TEST(Concurrency, ToneQueueDeliversEveryToneInOrder) {
  // The player side waits until the queue is full before it takes tones, again and again,
  // so the game side keeps running into a full queue and has to wait.
  constexpr int kTones = 20000;
  ToneQueue queue;
  std::thread game([&] {
    for (int i = 0; i < kTones; ++i) {
      const Tone tone{37 + i, 0.25};
      if (i % 3 == 0) {
        while (!queue.TryPushFor(tone, std::chrono::milliseconds(1))) {
        }
      } else {
        queue.Push(tone);
      }
    }
  });
  int received = 0;
  int out_of_order = 0;
  std::size_t largest = 0;
  while (received < kTones) {
    const std::size_t full = std::min<std::size_t>(ToneQueue::kCapacity, kTones - received);
    std::size_t size;
    while ((size = queue.size()) < full) std::this_thread::yield();
    largest = std::max(largest, size);
    Tone tone;
    for (int burst = 0; burst < 1 + received % 40 && queue.Pop(tone); ++burst) {
      if (tone.frequency != 37 + received) ++out_of_order;
      ++received;
    }
  }
  game.join();
  EXPECT_EQ(out_of_order, 0);
  EXPECT_EQ(largest, ToneQueue::kCapacity);
  Tone extra;
  EXPECT_FALSE(queue.Pop(extra));
}

TEST(Concurrency, SynthPlaysEveryQueuedToneInOrder) {
  // The game queues short clicks of three lengths in a known pattern, each followed by a
  // silent tone; the audio thread renders them as fast as it can. Every click must come
  // out, in order, with its length.
  constexpr int kClicks = 600;
  constexpr int kRate = 48000;
  const double lengths_ticks[] = {0.05, 0.1, 0.15};  // 132, 264 and 395 samples
  ToneQueue queue;
  SquareSynth synth(kRate);
  std::atomic<bool> done = false;
  std::thread game([&] {
    for (int i = 0; i < kClicks; ++i) {
      queue.Push({1000, lengths_ticks[i % 3]});
      queue.Push({kRate, 0.05});  // silent
    }
    done = true;
  });
  std::vector<float> out;
  std::vector<float> buffer(480);
  int quiet_buffers = 0;
  while (quiet_buffers < 4) {
    synth.Render(queue, buffer);
    out.insert(out.end(), buffer.begin(), buffer.end());
    const bool quiet =
        std::all_of(buffer.begin(), buffer.end(), [](float s) { return std::abs(s) < 1e-3f; });
    quiet_buffers = done && queue.size() == 0 && quiet ? quiet_buffers + 1 : 0;
  }
  game.join();
  // Clicks are the stretches above a fifth of the amplitude (clear of the speaker's
  // ringing around each step, which comes near a tenth; bridging the dips at the wave's
  // own edges).
  std::vector<std::int64_t> clicks;
  std::int64_t start = -1, last = -1;
  for (std::int64_t n = 0; n < static_cast<std::int64_t>(out.size()); ++n) {
    if (std::abs(out[static_cast<std::size_t>(n)]) < 0.05f) continue;
    if (last < 0 || n - last > 8) {
      if (last >= 0) clicks.push_back(last + 1 - start);
      start = n;
    }
    last = n;
  }
  if (last >= 0) clicks.push_back(last + 1 - start);
  ASSERT_EQ(clicks.size(), static_cast<std::size_t>(kClicks));
  int wrong = 0;
  for (int i = 0; i < kClicks; ++i) {
    const double expected = lengths_ticks[i % 3] * kRate / 18.2065;
    if (std::abs(static_cast<double>(clicks[static_cast<std::size_t>(i)]) - expected) > 4) {
      ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(Concurrency, SilenceWhileTheSynthRenders) {
  // ShutDown from the game thread: the queue is cleared and the sounding tone dropped
  // while the audio thread goes on rendering.
  ToneQueue queue;
  SquareSynth synth(48000);
  std::atomic<bool> stop = false;
  std::thread audio([&] {
    std::vector<float> buffer(480);
    while (!stop) synth.Render(queue, buffer);
  });
  for (int round = 0; round < 200; ++round) {
    for (int i = 0; i < 40; ++i) queue.Push({800 + i, 0.25});
    queue.Clear();
    synth.Silence();
  }
  stop = true;
  audio.join();
  // Everything is silent once the last step has died away.
  std::vector<float> buffer(4800);
  synth.Render(queue, buffer);
  synth.Render(queue, buffer);
  EXPECT_LT(*std::max_element(buffer.begin(), buffer.end(),
                              [](float a, float b) { return std::abs(a) < std::abs(b); }),
            1e-3f);
}

TEST(Concurrency, KeyBufferKeepsTheOrderOfKeys) {
  constexpr int kKeys = 50000;
  KeyBuffer keys;
  std::thread events([&] {
    // A full buffer drops keys; this typist presses each key again until it is taken.
    for (int i = 0; i < kKeys; ++i) {
      while (!keys.Push(std::to_string(i))) std::this_thread::yield();
      if (i % 100 == 0) std::this_thread::yield();
    }
  });
  int received = 0;
  int out_of_order = 0;
  while (received < kKeys) {
    const std::string key = keys.Pop();
    if (key.empty()) {
      std::this_thread::yield();
      continue;
    }
    if (key != std::to_string(received)) ++out_of_order;
    ++received;
  }
  events.join();
  EXPECT_EQ(out_of_order, 0);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(keys.Pop(), "");
}

}  // namespace
}  // namespace slots
