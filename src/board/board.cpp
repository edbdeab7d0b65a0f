/*
 * Resets a board to an empty play area inside a border ring and writes squares as protocol text.
 */
#include "board/board.h"

namespace quintet {

void ResetBoard(Board& board) {
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) board.at(x, y) = EMPTY;
  }
  for (int32_t i = 0; i <= kBorderLine; ++i) {
    board.at(i, 0) = BORDER;
    board.at(i, kBorderLine) = BORDER;
    board.at(0, i) = BORDER;
    board.at(kBorderLine, i) = BORDER;
  }
}

std::string SquareText(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

std::string MoveText(int32_t x, int32_t y) { return SquareText(x - 1, y - 1); }

}  // namespace quintet
