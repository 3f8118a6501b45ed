#pragma once
// Keys pressed and not yet read, oldest first, shared between the event pump and the
// game. Each key is one character, or character 0 followed by a scan code.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

namespace slots {

class KeyBuffer {
 public:
  // At most `capacity` keys wait (0: no limit); a key pressed when the buffer is full is
  // dropped, as the period keyboard buffer did.
  explicit KeyBuffer(std::size_t capacity = 0) : capacity_(capacity) {}
  // False when the key was dropped.
  bool Push(std::string key);
  std::string Pop();  // "" when empty
  bool empty() const;
  void Clear();

 private:
  std::size_t capacity_;
  mutable std::mutex mutex_;
  std::deque<std::string> keys_;
};

}  // namespace slots
