// Placeholder until this part lands.
#include "reels/payoff_chart.h"

namespace slots {

void DrawPayoffChart(Game&) {}

}  // namespace slots
