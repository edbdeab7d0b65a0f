#pragma once

// The winning rule of freestyle: lines of five or more, and the squares that would make one.

#include <cstdint>
#include <vector>

#include "board/board.h"

namespace quintet {

/// The number of stones in the longest straight line of equal stones through board square (x, y), that
/// square's own stone included; 0 when the square holds no stone. Only the play area counts.
int32_t LongestRunThrough(const Board& board, int32_t x, int32_t y);

/// True when (x, y) holds a stone of the colour and a line of five or more of them runs through it: the
/// winning rule of freestyle Gomoku.
bool FiveOrMoreThrough(const Board& board, int32_t colour, int32_t x, int32_t y);

/// True when (x, y) is an empty square of the play area where one stone of the colour makes five or more.
bool IsFiveSquare(const Board& board, int32_t colour, int32_t x, int32_t y);

/// How many five squares (IsFiveSquare) the colour has, counting no further than `limit`.
int32_t CountFiveSquares(const Board& board, int32_t colour, int32_t limit);

/// A board square.
struct BoardSquare {
  int32_t x = 0;
  int32_t y = 0;

  bool operator==(const BoardSquare&) const = default;
};

/// The squares of the longest straight line of equal stones through board square (x, y), from one end to
/// the other (the first of the directions along x, along y and the two diagonals on a tie); empty when the
/// square holds no stone. Only the play area counts.
std::vector<BoardSquare> LongestLineThrough(const Board& board, int32_t x, int32_t y);

}  // namespace quintet
