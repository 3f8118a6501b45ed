#pragma once
// Keys pressed and not yet read, oldest first: the period keyboard buffer, which both
// machines keep. Each key is one character, or character 0 followed by a scan code. The
// real machine's event pump and the game share it.

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

namespace slots {

// The PC scan codes of the arrow keys, as a key without a character holds them after its
// character 0.
inline constexpr int kScanUp = 72;
inline constexpr int kScanDown = 80;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;

class KeyBuffer {
 public:
  // The period keyboard buffer held 15 keys: a key pressed while 15 wait is dropped, so a
  // key held down through a long count-up does not replay hundreds of times afterwards.
  static constexpr std::size_t kCapacity = 15;

  // False when the key was dropped.
  bool Push(std::string key);
  std::string Pop();  // "" when empty
  bool empty() const;
  std::size_t size() const;
  // The waiting keys, oldest first, without taking them.
  std::deque<std::string> Peek() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::deque<std::string> keys_;
};

}  // namespace slots
