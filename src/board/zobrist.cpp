#include "board/zobrist.h"

namespace quintet {

uint64_t ZobristKeys::OfBoard(const Board& board) {
  uint64_t key = 0;
  // Every cell of the grid, not the play area alone: a stone is a stone wherever it stands.
  for (int32_t cell = 0; cell < kGridSize * kGridSize; ++cell)
    key ^= OfCell(board.cells[static_cast<size_t>(cell)], cell);
  return key;
}

}  // namespace quintet
