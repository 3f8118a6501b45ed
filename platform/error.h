#pragma once
// Programming errors: a service called with arguments outside its ranges, or a data
// file that cannot be used. The program stops with the report on standard error and a
// non-zero exit status (see programs/run_program.h); tests catch the exception.

#include <stdexcept>
#include <string>

namespace slots {

class ProgramError : public std::runtime_error {
 public:
  explicit ProgramError(const std::string& what) : std::runtime_error(what) {}
};

// Throws ProgramError with "<operation>: <message>".
[[noreturn]] void Fail(const std::string& operation, const std::string& message);

}  // namespace slots
