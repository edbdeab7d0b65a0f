#include "board/zobrist.h"

namespace quintet {

uint64_t ZobristKeys::OfBoard(const Board& board) {
  uint64_t key = 0;
  // The whole grid: a search may place a stone on a listed square off the play area.
  for (int32_t x = 0; x < kGridSize; ++x) {
    for (int32_t y = 0; y < kGridSize; ++y) {
      const int32_t cell = board.at(x, y);
      if (cell == BLACK || cell == WHITE) key ^= Stone(cell, x, y);
    }
  }
  return key;
}

}  // namespace quintet
