/*
 * Converts between protocol squares and typed names, either "x,y" or a column letter followed by a
 * row counted from the bottom.
 */
#include "board/protocol_square.h"

#include <cctype>

#include "core/plain_number.h"

namespace quintet {
std::string SquareName(ProtocolSquare square) {
  std::string name(1, static_cast<char>('a' + square.x));
  // Rows count from the bottom: protocol (2, 2) is named "c18".
  name += std::to_string(kBoardSide - square.y);
  return name;
}

std::optional<ProtocolSquare> ParseTypedSquare(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  const size_t comma = text.find(',');
  if (comma != std::string_view::npos) {
    const std::optional<int32_t> x = PlainNumber(text.substr(0, comma), 2);
    const std::optional<int32_t> y = PlainNumber(text.substr(comma + 1), 2);
    if (!x || !y || *x >= kBoardSide || *y >= kBoardSide) return std::nullopt;
    return ProtocolSquare{*x, *y};
  }
  if (text.empty()) return std::nullopt;
  // The letter may be either case; "C18" gives column 2 and y 20 - 18 = 2.
  const int32_t column = std::tolower(static_cast<unsigned char>(text.front())) - 'a';
  const std::optional<int32_t> row = PlainNumber(text.substr(1), 2);
  // Only columns a to t and rows 1 to 20 are accepted.
  if (column < 0 || column >= kBoardSide || !row || *row < 1 || *row > kBoardSide) return std::nullopt;
  return ProtocolSquare{column, kBoardSide - *row};
}

}  // namespace quintet
