#pragma once
// The game's random source: a 32-bit state, uniform numbers in [0, 1).

#include <cstdint>

namespace slots {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) { Seed(seed); }
  void Seed(std::uint32_t seed);
  double Next();  // uniform in [0, 1), never 1
  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t state_ = 0;
};

}  // namespace slots
