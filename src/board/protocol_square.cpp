#include "board/protocol_square.h"

#include <cctype>

namespace quintet {
namespace {

std::optional<int32_t> Digits(std::string_view text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string SquareName(ProtocolSquare square) {
  std::string name(1, static_cast<char>('a' + square.x));
  name += std::to_string(kBoardSide - square.y);
  return name;
}

std::optional<ProtocolSquare> ParseTypedSquare(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  const size_t comma = text.find(',');
  if (comma != std::string_view::npos) {
    const std::optional<int32_t> x = Digits(text.substr(0, comma));
    const std::optional<int32_t> y = Digits(text.substr(comma + 1));
    if (!x || !y || *x >= kBoardSide || *y >= kBoardSide) return std::nullopt;
    return ProtocolSquare{*x, *y};
  }
  if (text.empty()) return std::nullopt;
  const int32_t column = std::tolower(static_cast<unsigned char>(text.front())) - 'a';
  const std::optional<int32_t> row = Digits(text.substr(1));
  if (column < 0 || column >= kBoardSide || !row || *row < 1 || *row > kBoardSide) return std::nullopt;
  return ProtocolSquare{column, kBoardSide - *row};
}

}  // namespace quintet
