#pragma once

// One reader of plain decimal numbers, for every number read from outside.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quintet {

/// The text as a number when it is nothing but decimal digits, at most most_digits of them (no sign, blank
/// or exponent, and never an overflow: at most 9 digits are read); nothing for any other text.
constexpr std::optional<int32_t> PlainNumber(std::string_view text, size_t most_digits = 9) {
  if (text.empty() || text.size() > most_digits || text.size() > 9) return std::nullopt;
  int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace quintet
