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
  void Push(std::string key);
  std::string Pop();  // "" when empty
  bool empty() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::deque<std::string> keys_;
};

}  // namespace slots
