#pragma once

// Threat squares: the empty squares that lengthen or complete a colour's best runs.

#include <array>
#include <cstdint>
#include <vector>

#include "board/board.h"

namespace quintet {

/// A run's direction: 0 along x, 1 along y, 2 the diagonal where x and y grow, 3 where x falls as y grows.
struct Direction {
  int32_t dx;
  int32_t dy;
};
inline constexpr std::array<Direction, 4> kDirections{{{1, 0}, {0, 1}, {1, 1}, {-1, 1}}};

// Kinds of listed square.
inline constexpr int32_t END_SQUARE = 1;  // just beyond an open end: lengthens the run
inline constexpr int32_t GAP_SQUARE = 2;  // the empty square inside the run: fills it

/// One listed square. The recorder writes x, y and kind; the move decision writes the marks.
struct ThreatSquare {
  int32_t x = 0;
  int32_t y = 0;
  int32_t kind = 0;
  int32_t repeated = 0;    // the square stands more than once in its list
  int32_t contested = 0;   // the square stands in the other colour's list too
  int32_t neighbours = 0;  // BLACK stones among its eight neighbours

  bool operator==(const ThreatSquare&) const = default;
};

/// A threat list holds exactly its entries, in the order they were appended; repeats stay.
using ThreatList = std::vector<ThreatSquare>;

/// Where the run from (x, y) has its gap: the place k of the last EMPTY square among P(0)..P(length-1)
/// minus length, or 0 when there is none.
int32_t FindGap(const Board& board, int32_t x, int32_t y, int32_t direction, int32_t length);

/// Appends the squares that lengthen the run at its open ends (kind 1 near, 2 far, 3 both) or fill its
/// gap; returns the list's new size.
int32_t RecordThreatSquares(const Board& board, int32_t x, int32_t y, int32_t direction, int32_t length, int32_t kind,
                            ThreatList& list);

}  // namespace quintet
