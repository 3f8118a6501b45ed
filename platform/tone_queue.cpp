/*
 * A mutex-guarded first-in, first-out queue whose pushers sleep on not_full_ until Pop or Clear
 * makes room.
 */
#include "platform/tone_queue.h"

namespace slots {

void ToneQueue::Push(const Tone& tone) {
  std::unique_lock lock(mutex_);
  // The wait releases the mutex while asleep, so Pop can get in, and checks the size again on
  // waking.
  not_full_.wait(lock, [this] { return tones_.size() < kCapacity; });
  tones_.push_back(tone);
}

bool ToneQueue::TryPushFor(const Tone& tone, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!not_full_.wait_for(lock, timeout, [this] { return tones_.size() < kCapacity; })) {
    return false;
  }
  tones_.push_back(tone);
  return true;
}

bool ToneQueue::Pop(Tone& tone) {
  {
    std::lock_guard lock(mutex_);
    if (tones_.empty()) return false;
    tone = tones_.front();
    tones_.pop_front();
    // Clear leaves this count alone: dropped tones are not taken.
    ++taken_;
  }
  // One place came free, so one pusher is woken, after the lock is released.
  not_full_.notify_one();
  return true;
}

void ToneQueue::Clear() {
  {
    std::lock_guard lock(mutex_);
    tones_.clear();
  }
  not_full_.notify_all();
}

std::deque<Tone> ToneQueue::Peek() const {
  std::lock_guard lock(mutex_);
  return tones_;
}

std::size_t ToneQueue::size() const {
  std::lock_guard lock(mutex_);
  return tones_.size();
}

std::uint64_t ToneQueue::taken() const {
  std::lock_guard lock(mutex_);
  return taken_;
}

}  // namespace slots
