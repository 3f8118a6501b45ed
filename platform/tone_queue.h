#pragma once
// The speaker's queue: tones waiting to play, shared between the game thread (which
// appends) and the audio thread (which plays them). Up to 32 tones wait besides the one
// sounding; Push waits while the queue is full and never drops a tone.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace slots {

struct Tone {
  int frequency = 0;  // Hz
  double ticks = 0;   // duration in clock ticks (1/18.2065 s)
};

class ToneQueue {
 public:
  static constexpr std::size_t kCapacity = 32;

  // Appends; waits while kCapacity tones are waiting.
  void Push(const Tone& tone);
  // Like Push but waits at most `timeout`; false when still full.
  bool TryPushFor(const Tone& tone, std::chrono::milliseconds timeout);
  // Audio side: takes the oldest waiting tone, never blocks.
  bool Pop(Tone& tone);
  void Clear();
  std::size_t size() const;
  // Tones taken by Pop so far.
  std::uint64_t taken() const;
  // The waiting tones, oldest first, without taking them.
  std::deque<Tone> Peek() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable not_full_;
  std::deque<Tone> tones_;
  std::uint64_t taken_ = 0;
};

}  // namespace slots
