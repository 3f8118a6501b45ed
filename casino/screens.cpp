// Placeholder until this part lands.
#include "casino/screens.h"

namespace slots {

GameStep ShowInformation(Game&) { return GameStep::ServiceMenu; }
GameStep EndPlay(Game&) { return GameStep::End; }

}  // namespace slots
