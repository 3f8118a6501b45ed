#pragma once
// The darker bands in rows of light, as the scanlines' tests count them.

#include <cstddef>
#include <vector>

namespace slots {

// The local least values of `lights`, a run of equal ones counted once.
inline int Bands(const std::vector<int>& lights) {
  int bands = 0;
  int last = 0;  // the last change: -1 down, +1 up, 0 none yet
  for (std::size_t y = 1; y < lights.size(); ++y) {
    const int change = lights[y] - lights[y - 1];
    if (change == 0) continue;
    if (change > 0 && last < 0) ++bands;
    last = change < 0 ? -1 : 1;
  }
  return bands;
}

}  // namespace slots
