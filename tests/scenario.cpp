// The editions' programs a test program's scenarios run: those of editions A and B when it
// is built with SLOTS_TEST_CASINO (and links slots_casino), edition C's with
// SLOTS_TEST_EDITION_C (and slots_edition_c), so that a test program links only the
// editions it tests.

#include "tests/scenario.h"

#include <stdexcept>
#include <string>

#if SLOTS_TEST_CASINO
#include "casino/play_loop.h"
#endif
#if SLOTS_TEST_EDITION_C
#include "edition_c/play_loop.h"
#include "edition_c/state.h"
#endif

namespace slots::scenario {

EditionProgram ProgramOf(EditionId id) {
#if SLOTS_TEST_CASINO
  if (id != EditionId::C) return {StartProgram, kCasinoStates};
#endif
#if SLOTS_TEST_EDITION_C
  if (id == EditionId::C) return {edition_c::StartProgram, edition_c::kStates};
#endif
  throw std::logic_error(std::string("this test program does not run edition ") +
                         "ABC"[static_cast<int>(id)]);
}

void UseTestCabinet([[maybe_unused]] Game& game) {
#if SLOTS_TEST_EDITION_C
  if (game.edition.id == EditionId::C) {
    edition_c::StateOf(game).cabinet_picture = PlainCabinetPicture();
  }
#endif
}

}  // namespace slots::scenario
