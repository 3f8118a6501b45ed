// Placeholder until the generated tables land.
#include "platform/font.h"
namespace slots {
namespace { const std::uint8_t kBlank[14] = {}; }
const std::uint8_t* GlyphEga(std::uint8_t) { return kBlank; }
const std::uint8_t* GlyphMda(std::uint8_t) { return kBlank; }
const std::uint8_t* GlyphCga(std::uint8_t) { return kBlank; }
}
