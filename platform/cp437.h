#pragma once
// The characters a key can type, as the period keyboard reported them: code page 437.

namespace slots {

// The code page 437 character typed as `code_point` (a Unicode code point), or -1 when it
// has none: the printable ASCII characters and the 128 characters above them.
int Cp437Of(char32_t code_point);

}  // namespace slots
