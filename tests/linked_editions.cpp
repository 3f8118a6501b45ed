// The editions of a test program that links all three (slots_casino, slots_edition_c).

#include "casino/editions.h"
#include "edition_c/edition.h"
#include "tests/scenario.h"

namespace slots::scenario {

const Edition& EditionOf(EditionId id) {
  const Edition* const editions[] = {&EditionA(), &EditionB(), &EditionC()};
  return *editions[static_cast<int>(id)];
}

}  // namespace slots::scenario
