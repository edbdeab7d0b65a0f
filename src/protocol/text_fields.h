#pragma once

// Fields of protocol lines: cutting a line at a separator and reading numbers leniently.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quintet {

/// Field n (from 1) of the text cut at every separator; empty beyond the last field.
std::string_view Field(std::string_view text, char separator, int32_t n);

/// The text's number: leading blanks and tabs, an optional sign, then "$" hexadecimal, "%" binary or
/// decimal digits, up to the first character that does not fit; 0 without digits. The low 32 bits of
/// the 64-bit value.
int32_t NumericValue(std::string_view text);

/// The text's number read as NumericValue reads it; nothing when no digit stands where one must.
std::optional<int32_t> ReadNumber(std::string_view text);

}  // namespace quintet
