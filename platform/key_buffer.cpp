/*
 * Queues keys at the back of a deque and takes them from the front, each method holding the mutex
 * throughout, so an answer from empty or size may be outdated once it returns.
 */
#include "platform/key_buffer.h"

namespace slots {

bool KeyBuffer::Push(std::string key) {
  std::lock_guard lock(mutex_);
  if (keys_.size() >= kCapacity) return false;
  keys_.push_back(std::move(key));
  return true;
}

std::string KeyBuffer::Pop() {
  std::lock_guard lock(mutex_);
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

bool KeyBuffer::empty() const {
  std::lock_guard lock(mutex_);
  return keys_.empty();
}

std::size_t KeyBuffer::size() const {
  std::lock_guard lock(mutex_);
  return keys_.size();
}

std::deque<std::string> KeyBuffer::Peek() const {
  std::lock_guard lock(mutex_);
  // The copy is made under the lock.
  return keys_;
}

void KeyBuffer::Clear() {
  std::lock_guard lock(mutex_);
  keys_.clear();
}

}  // namespace slots
