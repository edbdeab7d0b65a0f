#pragma once

#include <cstdint>

#include "board/board.h"

namespace quintet {

/// The number of stones in the longest straight line of equal stones through board square (x, y), that
/// square's own stone included; 0 when the square holds no stone. Only the play area counts.
int32_t LongestRunThrough(const Board& board, int32_t x, int32_t y);

/// True when (x, y) holds a stone of the colour and a line of five or more of them runs through it: the
/// winning rule of freestyle Gomoku.
bool FiveOrMoreThrough(const Board& board, int32_t colour, int32_t x, int32_t y);

}  // namespace quintet
