#pragma once
// Formatted output of numbers: a mask of literal characters and one numeric field.

#include <string>
#include <string_view>

namespace slots {

// Lays out `number` by `mask`. The field is the longest run of the characters
// `# . + - * $ ,` and `^`; the characters before and after it are copied as they are. The
// number is rounded to a whole number (halves away from zero) and right-aligned in the
// field, blank-filled on the left, with "-" just left of the digits when negative and, if
// the field holds a "$", a floating "$" left of that. When it does not fit, the field
// becomes "%" followed by the plain number (sign and digits). A mask without a field is a
// programming error.
std::string FormatNumber(std::string_view mask, double number);

}  // namespace slots
