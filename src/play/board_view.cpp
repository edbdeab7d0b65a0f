/*
 * Builds the board as text row by row, top row first, with each square three characters wide
 * between column letters and row numbers on both sides. The last move's square is bracketed, and a
 * hint on an empty square overwrites the three characters just appended with <?>.
 */
#include "play/board_view.h"

#include "board/board.h"

namespace quintet {
namespace {

constexpr std::string_view kBlackColour = "\x1b[1;31m";
constexpr std::string_view kWhiteColour = "\x1b[1;36m";
constexpr std::string_view kLastColour = "\x1b[7m";
constexpr std::string_view kPlainColour = "\x1b[0m";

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
  // A leading space pads one-digit rows, so 9 becomes " 9" and lines up under 10.
  std::string label = row < 10 ? " " : "";
  label += std::to_string(row);
  return label;
}

}  // namespace

std::string DrawGameBoard(const Referee& referee, bool colour, std::optional<ProtocolSquare> hint) {
  const std::vector<ProtocolSquare>& moves = referee.Moves();
  std::string text = ColumnLetters();
  for (int32_t y = 0; y < kBoardSide; ++y) {
    // Rows are numbered from the bottom: y 0 is printed as row kBoardSide.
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
      // Empty squares get no colour codes, so the last three characters are exactly that square's
      // cell.
      if (hint == square && stone == EMPTY) text.replace(text.size() - 3, 3, "<?>");
    }
    text += ' ';
    text += RowLabel(row);
    text += '\n';
  }
  return text + ColumnLetters();
}

}  // namespace quintet
