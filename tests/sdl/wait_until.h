#pragma once
// The tests' waits for what other processes do: each polls, and gives up after a bound long
// enough for anything to happen on a busy machine.

#include <chrono>
#include <functional>
#include <thread>

namespace slots {

inline constexpr std::chrono::seconds kBound{30};

// Polls `check` every 50 ms until it holds, or `bound` passes: false then.
inline bool WaitUntil(const std::function<bool()>& check,
                      std::chrono::steady_clock::duration bound = kBound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!check()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace slots
