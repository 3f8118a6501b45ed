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
#endif

namespace slots::scenario {
namespace {

[[noreturn]] void NotLinked(EditionId id) {
  throw std::logic_error(std::string("this test program does not run edition ") +
                         "ABC"[static_cast<int>(id)]);
}

}  // namespace

void (*StartOf(EditionId id))(Game&) {
#if SLOTS_TEST_CASINO
  if (id != EditionId::C) return StartProgram;
#endif
#if SLOTS_TEST_EDITION_C
  if (id == EditionId::C) return edition_c::StartProgram;
#endif
  NotLinked(id);
}

const StateRoutines& StatesOf(EditionId id) {
#if SLOTS_TEST_CASINO
  if (id != EditionId::C) return kCasinoStates;
#endif
#if SLOTS_TEST_EDITION_C
  if (id == EditionId::C) return edition_c::kStates;
#endif
  NotLinked(id);
}

}  // namespace slots::scenario
