// Placeholder until this part lands.
#include "casino/cabinet.h"

namespace slots {

void DrawCabinet(Game&) {}

}  // namespace slots
