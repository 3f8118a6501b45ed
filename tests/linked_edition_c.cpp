// The edition of a test program that links edition C (slots_edition_c).

#include <stdexcept>
#include <string>

#include "edition_c/edition.h"
#include "tests/scenario.h"

namespace slots::scenario {

const Edition& EditionOf(EditionId id) {
  if (id == EditionId::C) return EditionC();
  throw std::logic_error("this test program links edition C only");
}

}  // namespace slots::scenario
