/*
 * Cuts protocol lines into fields at a separator and reads lenient numbers from those fields.
 * NumericValue is ReadNumber with 0 in place of nothing, and DigitValue serves all three bases.
 */
#include "protocol/text_fields.h"

namespace quintet {

namespace {

/// The digit's value in bases up to 16, or 16 for a character that is no digit.
uint64_t DigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint64_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint64_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<uint64_t>(c - 'A' + 10);
  return 16;
}

}  // namespace

std::string_view Field(std::string_view text, char separator, int32_t n) {
  // A field number below 1 names no field, so the result is empty.
  if (n < 1) return {};
  size_t start = 0;
  for (int32_t field = 1; field < n; ++field) {
    const size_t cut = text.find(separator, start);
    // There are fewer separators than n - 1, so the result is empty: Field("TURN 3,4", ' ', 3)
    // gives "".
    if (cut == std::string_view::npos) return {};
    start = cut + 1;
  }
  const size_t end = text.find(separator, start);
  // The last field runs to the end of the text: Field("TURN 3,4", ' ', 2) gives "3,4".
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

int32_t NumericValue(std::string_view text) { return ReadNumber(text).value_or(0); }

std::optional<int32_t> ReadNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  uint64_t base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < text.size() && text[i] == '%') {
    base = 2;
    ++i;
  }
  // Unsigned arithmetic wraps, so a number of any length keeps exactly its low 64 bits.
  uint64_t value = 0;
  const size_t first_digit = i;
  for (; i < text.size(); ++i) {
    const uint64_t digit = DigitValue(text[i]);
    // Reading stops at the first character that is not a digit of the base, so "12abc" reads 12
    // and "%102" reads 2.
    if (digit >= base) break;
    value = value * base + digit;
  }
  // A sign or "$" with no digit after it gives nothing, not 0.
  if (i == first_digit) return std::nullopt;
  // Negation wraps modulo 2^64: "-5" becomes 2^64 - 5, whose low 32 bits cast back to -5; likewise
  // "4294967297" reads 1.
  if (negative) value = 0 - value;
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace quintet
