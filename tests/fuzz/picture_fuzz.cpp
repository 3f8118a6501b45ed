// Feeds arbitrary bytes to the saved-picture loader of the four-colour screen as if they
// were the contents of a picture file. Unusable files must be reported as programming
// errors and leave the screen as it was; nothing may read or write out of bounds, and
// every pixel stays a colour 0..3. A file accepted as a whole screen's picture is also a
// picture, and it leaves nothing of the screen before it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/error.h"
#include "platform/picture.h"

namespace {

// The screen before the picture: colours counting up from `first`.
std::vector<std::uint8_t> Screen(int first) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(slots::kPictureWidth) *
                                   slots::kPictureHeight);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<std::uint8_t>((i + static_cast<std::size_t>(first)) % 4);
  }
  return pixels;
}

// Whether the file was applied; when it was not, `pixels` must be unchanged.
bool Apply(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& pixels,
           slots::PictureCover cover) {
  const std::vector<std::uint8_t> before = pixels;
  try {
    slots::ApplyScreenPicture(file, "fuzz input", std::span(pixels.data(), pixels.size()), cover);
  } catch (const slots::ProgramError&) {
    if (pixels != before) __builtin_trap();
    return false;
  }
  for (const std::uint8_t p : pixels) {
    if (p > 3) __builtin_trap();
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span file(data, size);
  std::vector<std::uint8_t> any = Screen(0);
  const bool picture = Apply(file, any, slots::PictureCover::Any);
  std::vector<std::uint8_t> whole_a = Screen(0);
  std::vector<std::uint8_t> whole_b = Screen(1);
  const bool whole = Apply(file, whole_a, slots::PictureCover::WholeScreen);
  if (Apply(file, whole_b, slots::PictureCover::WholeScreen) != whole) __builtin_trap();
  if (whole && (!picture || whole_a != whole_b || whole_a != any)) __builtin_trap();
  return 0;
}
