#include "platform/format_number.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/error.h"

namespace slots {
namespace {

struct Case {
  const char* mask;
  double number;
  const char* expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.mask << "\" with " << c.number; }

class FormatNumberTable : public ::testing::TestWithParam<Case> {};

TEST_P(FormatNumberTable, LaysOutTheNumber) {
  const Case& c = GetParam();
  EXPECT_EQ(FormatNumber(c.mask, c.number), c.expected);
}

// The masks of the money panels, the win figure and the settlement, with the figures the
// game shows in them.
INSTANTIATE_TEST_SUITE_P(
    GameMasks, FormatNumberTable,
    ::testing::Values(
        // Right-aligned, blank-filled, with the floating dollar.
        Case{"$######", 100, "   $100"}, Case{"$######", 0, "     $0"},
        Case{" ######", 42, "     42"}, Case{"###", 7, "  7"}, Case{" $######", 25, "     $25"},
        // Exactly full, and one digit too many: the overflow form drops "$" and the width.
        Case{"$######", 999999, "$999999"}, Case{"$######", 1000000, "%1000000"},
        Case{" $######", 1000000, " %1000000"}, Case{" ######", 999999, " 999999"},
        Case{" ######", 1000000, " %1000000"},
        // Negative numbers: "-" next to the digits, "$" left of the "-".
        Case{"$######", -5, "    $-5"}, Case{"$######", -99999, "$-99999"},
        Case{"$######", -999999, "%-999999"}, Case{" ######", -5, "     -5"},
        // Rounding halves away from zero; a negative that rounds to zero shows "0".
        Case{"$######", 2.5, "     $3"}, Case{"$######", -2.5, "    $-3"},
        Case{"$######", 2.49, "     $2"}, Case{"###", 0.5, "  1"}, Case{"###", -0.4, "  0"},
        Case{"###", -0.0, "  0"},
        // The monochrome edition's narrower money fields.
        Case{"$#####", 100, "  $100"}, Case{"$#####", 99999, "$99999"},
        Case{"$#####", 100000, "%100000"}, Case{" #####", 42, "    42"},
        Case{" #####", 99999, " 99999"}, Case{" #####", 100000, " %100000"},
        // The win figure counting down, and a win that is too wide.
        Case{"###", 150, "150"}, Case{"###", 1000, "%1000"},
        // The settlement: credits 40, marker 200 owes 160; credits 350, marker 100 won 250.
        Case{" $######", 160, "    $160"}, Case{"$######", 250, "   $250"},
        Case{" $######", 100, "    $100"},
        // The four-colour edition's five-position fields, negative figures included.
        Case{"#####", 12345, "12345"}, Case{"#####", 99999, "99999"},
        Case{"#####", 100000, "%100000"}, Case{"#####", -9999, "-9999"},
        Case{"#####", -10000, "%-10000"}, Case{"#####", -5, "   -5"}));

// The field is the longest run of field characters; everything around it is copied.
INSTANTIATE_TEST_SUITE_P(
    MaskShapes, FormatNumberTable,
    ::testing::Values(Case{"## coins", 5, " 5 coins"}, Case{"WIN ###!", 12, "WIN  12!"},
                      Case{"#-x####", 7, "#-x   7"}, Case{"x##y##", 3, "x 3y##"},
                      Case{"**$##,##", 25, "     $25"}, Case{"a$#", 12, "a%12"}));

TEST(FormatNumber, MaskWithoutFieldIsAProgrammingError) {
  EXPECT_THROW(FormatNumber("", 1), ProgramError);
  EXPECT_THROW(FormatNumber("abc", 1), ProgramError);
}

}  // namespace
}  // namespace slots
