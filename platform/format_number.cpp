#include "platform/format_number.h"

#include <cmath>
#include <cstdio>

#include "platform/error.h"

namespace slots {

namespace {

bool IsFieldChar(char c) {
  switch (c) {
    case '#':
    case '.':
    case '+':
    case '-':
    case '*':
    case '$':
    case ',':
    case '^':
      return true;
    default:
      return false;
  }
}

// Sign and digits of a whole number, "0" for zero of either sign.
std::string PlainWhole(double whole) {
  if (whole == 0) return "0";
  char buf[400];  // room for the largest double written out in full
  std::snprintf(buf, sizeof buf, "%.0f", whole);
  return buf;
}

}  // namespace

std::string FormatNumber(std::string_view mask, double number) {
  // The field: the longest run of field characters (the first of equally long runs).
  std::size_t start = 0;
  std::size_t width = 0;
  for (std::size_t i = 0; i < mask.size();) {
    if (!IsFieldChar(mask[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < mask.size() && IsFieldChar(mask[j])) ++j;
    if (j - i > width) {
      start = i;
      width = j - i;
    }
    i = j;
  }
  if (width == 0) {
    Fail("FormatNumber", "mask \"" + std::string(mask) + "\" has no numeric field");
  }
  const std::string_view field = mask.substr(start, width);

  const std::string digits = PlainWhole(std::round(number));  // halves away from zero
  const bool dollar = field.find('$') != std::string_view::npos;
  const std::size_t needed = digits.size() + (dollar ? 1 : 0);

  std::string out(mask.substr(0, start));
  if (needed > width) {
    out += '%';  // does not fit: the plain number, the field's width is not kept
    out += digits;
  } else {
    out.append(width - needed, ' ');
    if (dollar) out += '$';
    out += digits;
  }
  out += mask.substr(start + width);
  return out;
}

}  // namespace slots
