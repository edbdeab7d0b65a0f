#include "play/board_view.h"

#include <cctype>

#include "board/board.h"

namespace quintet {
namespace {

constexpr std::string_view kBlackColour = "\x1b[1;31m";
constexpr std::string_view kWhiteColour = "\x1b[1;36m";
constexpr std::string_view kLastColour = "\x1b[7m";
constexpr std::string_view kPlainColour = "\x1b[0m";

std::optional<int32_t> Digits(std::string_view text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string ColumnLetters() {
  std::string line = "   ";
  for (int32_t x = 0; x < kBoardSide; ++x) {
    line += ' ';
    line += static_cast<char>('a' + x);
    if (x + 1 < kBoardSide) line += ' ';
  }
  return line + "\n";
}

/// The row number right-aligned in two places.
std::string RowLabel(int32_t row) {
  std::string label = row < 10 ? " " : "";
  label += std::to_string(row);
  return label;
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

std::string DrawGameBoard(const Referee& referee, bool colour) {
  const std::vector<ProtocolSquare>& moves = referee.Moves();
  std::string text = ColumnLetters();
  for (int32_t y = 0; y < kBoardSide; ++y) {
    const int32_t row = kBoardSide - y;
    text += RowLabel(row);
    text += ' ';
    for (int32_t x = 0; x < kBoardSide; ++x) {
      const ProtocolSquare square{x, y};
      const int32_t stone = referee.StoneAt(square);
      const bool is_last = !moves.empty() && moves.back() == square;
      if (colour && stone != EMPTY) {
        text += stone == BLACK ? kBlackColour : kWhiteColour;
        if (is_last) text += kLastColour;
      }
      text += is_last ? '[' : ' ';
      text += stone == BLACK ? 'X' : stone == WHITE ? 'O' : '.';
      text += is_last ? ']' : ' ';
      if (colour && stone != EMPTY) text += kPlainColour;
    }
    text += ' ';
    text += RowLabel(row);
    text += '\n';
  }
  return text + ColumnLetters();
}

}  // namespace quintet
