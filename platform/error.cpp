/*
 * Joins operation and message into the text of a thrown ProgramError.
 */
#include "platform/error.h"

namespace slots {

void Fail(const std::string& operation, const std::string& message) {
  throw ProgramError(operation + ": " + message);
}

}  // namespace slots
