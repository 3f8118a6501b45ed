#pragma once
// The three screen profiles: pixel size, colours, text grid, character cell and the
// default ellipse aspect.

#include <cstdint>

namespace slots {

enum class ProfileId : std::uint8_t { A, B, C };

struct Profile {
  ProfileId id;
  int width;
  int height;
  int colours;      // 16, 2 or 4
  int text_cols;    // 80 or 40
  int text_rows;    // 25
  int cell_w;       // 8 or 9
  int cell_h;       // 14 or 8
  double aspect;    // default ellipse aspect
  int colour_mask;  // 15, 1 or 3

  int HighestColour() const { return colour_mask; }
  int Reduce(int colour) const { return colour & colour_mask; }
};

const Profile& GetProfile(ProfileId id);

}  // namespace slots
