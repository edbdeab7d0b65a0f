/*
 * Tests the text helpers that break protocol lines apart and read numbers from them. Field picks
 * the n-th piece between separators, NumericValue reads a signed number in decimal, $ hex or %
 * binary, and ReadNumber gives that value only when a digit was read. Each test runs a table of
 * inputs and expected results in a loop.
 */
#include "protocol/text_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace quintet {
namespace {

struct FieldCase {
  std::string_view text;
  char separator;
  // Fields count from 1; 0 and any n past the last field both give an empty view.
  int32_t n;
  std::string_view expected;
};

TEST(Field, CutsAtEverySeparatorAndIsEmptyBeyondTheLast) {
  // clang-format off
  const FieldCase cases[] = {
      {"TURN 9,10", ' ', 1, "TURN"},
      {"TURN 9,10", ' ', 2, "9,10"},
      {"TURN 9,10", ' ', 3, ""},
      {"9,10", ',', 2, "10"},
      {"TURN  9,10", ' ', 2, ""},  // two separators side by side hold an empty field
      {"TURN  9,10", ' ', 3, "9,10"},
      {"9, 10", ' ', 1, "9,"},
      {"INFO timeout_turn 5000", ' ', 3, "5000"},
      {"", ' ', 1, ""},
      {"", ' ', 2, ""},
      {"START", ' ', 2, ""},
      {"START ", ' ', 2, ""},
      {",,", ',', 3, ""},
      {"a,b,c,d", ',', 4, "d"},
      {"a,b,c,d", ',', 5, ""},
      {"a,b", ',', 0, ""},
  };
  // clang-format on
  for (const FieldCase& c : cases) {
    // The text is printed between quotes so that blanks at either end of a failing case can be
    // seen.
    EXPECT_EQ(Field(c.text, c.separator, c.n), c.expected) << '"' << c.text << "\" field " << c.n;
  }
}

struct NumberCase {
  std::string_view text;
  int32_t expected;
};

// Spaces and tabs are skipped, then one sign, then one base mark, then digits of that base until
// the first that does not fit, as "%1012" stops at the 2 and gives 5. Results keep the low 32
// bits, so "4294967316" gives 20. A sign not followed at once by a digit or base mark gives 0.
TEST(NumericValue, ReadsSignBaseAndDigitsUpToTheFirstMisfit) {
  // clang-format off
  const NumberCase cases[] = {
      {"10", 10},
      {"0", 0},
      {"-7", -7},
      {"+7", 7},
      {"  \t+7x", 7},
      {"\t 42 17", 42},
      {"$FF", 255},
      {"$ff", 255},
      {"$1aG", 26},
      {"-$10", -16},
      {"+$7fffffff", 2147483647},
      {"%101", 5},
      {"%1012", 5},
      {"-%11", -3},
      {"19,5", 19},
      {"", 0},
      {"   ", 0},
      {"abc", 0},
      {"x12", 0},
      {"-", 0},
      {"$", 0},
      {"%", 0},
      {"$g", 0},
      {"%2", 0},
      {"+-5", 0},
      {"- 5", 0},
      {"5 ", 5},
      {"2147483647", 2147483647},
      {"2147483648", INT32_MIN},   // low 32 bits of the 64-bit value
      {"-2147483648", INT32_MIN},
      {"4294967295", -1},
      {"4294967316", 20},          // 2^32 + 20
      {"$100000014", 20},
      {"-4294967296", 0},
      {"9223372036854775807", -1},  // the largest 64-bit value: low 32 bits all set
      {"18446744073709551616", 0},  // 2^64 wraps to 0
      // 10^40 mod 2^32 = 0 (2^40 divides it); plus 12345 stays in the low bits.
      {"10000000000000000000000000000000000012345", 12345},
      {"-10000000000000000000000000000000000012345", -12345},
      // 40 nines: 10^40 - 1 keeps the low 32 bits of -1.
      {"9999999999999999999999999999999999999999", -1},
      {"$123456789ABCDEF0123456789", 0x23456789},
  };
  // clang-format on
  for (const NumberCase& c : cases) {
    EXPECT_EQ(NumericValue(c.text), c.expected) << '"' << c.text << '"';
  }
}

// ReadNumber tells a real zero from no number: "-0", "$0" and "%0" give an engaged 0, while "+",
// "$" or ",3" give nullopt.
TEST(ReadNumber, IsNothingWithoutADigitAndElseTheNumericValue) {
  // clang-format off
  const std::string_view no_digit[] = {"", "   ", "abc", "x12", "-", "+", "$", "%", "$g", "%2", "+-5", "- 5", ",3"};
  const NumberCase numbers[] = {{"0", 0}, {"-0", 0}, {"$0", 0}, {"%0", 0}, {" 7x", 7}, {"-$10", -16}, {"4294967316", 20}};
  // clang-format on
  for (const std::string_view text : no_digit) EXPECT_EQ(ReadNumber(text), std::nullopt) << '"' << text << '"';
  for (const NumberCase& c : numbers) EXPECT_EQ(ReadNumber(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace quintet
