// Feeds arbitrary bytes to the saved-picture loader of the four-colour screen as if they
// were the contents of a picture file. Unusable files must be reported as programming
// errors; nothing may read or write out of bounds, and every pixel stays a colour 0..3.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/error.h"
#include "platform/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(slots::kPictureWidth) *
                                   slots::kPictureHeight);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 4);
  try {
    slots::ApplyScreenPicture(std::span(data, size), "fuzz input", pixels);
  } catch (const slots::ProgramError&) {
  }
  for (const std::uint8_t p : pixels) {
    if (p > 3) __builtin_trap();
  }
  return 0;
}
