#include "platform/random.h"

namespace slots {

// xorshift32 (Marsaglia): a full-period generator over the non-zero 32-bit states.
void Random::Seed(std::uint32_t seed) {
  // Spread small seeds (seconds since midnight) over the state and avoid the zero state.
  std::uint32_t s = seed * 2654435761u + 0x9E3779B9u;
  state_ = s == 0 ? 0x9E3779B9u : s;
}

double Random::Next() {
  std::uint32_t x = state_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  state_ = x;
  // The top 24 bits as a fraction: exact in float and double, never 1.
  return static_cast<double>(x >> 8) / 16777216.0;
}

}  // namespace slots
