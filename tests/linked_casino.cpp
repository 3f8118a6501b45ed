// The editions of a test program that links editions A and B (slots_casino).

#include <stdexcept>
#include <string>

#include "casino/editions.h"
#include "tests/scenario.h"

namespace slots::scenario {

const Edition& EditionOf(EditionId id) {
  if (id == EditionId::A) return EditionA();
  if (id == EditionId::B) return EditionB();
  throw std::logic_error("this test program does not link edition C");
}

}  // namespace slots::scenario
