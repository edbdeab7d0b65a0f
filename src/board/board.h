#pragma once

// The board: its cells, the play area inside a border ring, and what a cell may hold.

#include <array>
#include <cstdint>
#include <string>

namespace quintet {

// Cell values. Any value above 5000 is a stone.
inline constexpr int32_t EMPTY = 0;
inline constexpr int32_t BORDER = 1000;
inline constexpr int32_t BLACK = 0x010101;  // the engine's own stones
inline constexpr int32_t WHITE = 0xFFFFFF;  // the opponent's stones

inline constexpr int32_t kGridSize = 27;  // cells per side, indexes 0 to 26
inline constexpr int32_t kPlayFirst = 1;  // the play area spans board x and y from 1 to 20
inline constexpr int32_t kPlayLast = 20;
inline constexpr int32_t kBorderLine = 21;                         // the ring lies on lines 0 and 21
inline constexpr int32_t kBoardSide = kPlayLast - kPlayFirst + 1;  // squares along each side of the play area

/// True for a cell that holds a stone of either colour.
constexpr bool IsStone(int32_t cell) { return cell > 5000; }

/// True when board square (x, y) lies in the play area.
constexpr bool InPlayArea(int32_t x, int32_t y) {
  return x >= kPlayFirst && x <= kPlayLast && y >= kPlayFirst && y <= kPlayLast;
}

/// The 27 by 27 grid, x-major: board square (x, y) is cell x * 27 + y; protocol square (a, b) is (a + 1, b + 1).
struct Board {
  std::array<int32_t, kGridSize * kGridSize> cells{};

  int32_t& at(int32_t x, int32_t y) { return cells[static_cast<size_t>(x * kGridSize + y)]; }
  int32_t at(int32_t x, int32_t y) const { return cells[static_cast<size_t>(x * kGridSize + y)]; }
};

/// Puts the board into the state of a new game: the play area empty and enclosed by the border ring.
void ResetBoard(Board& board);

/// The two numbers in decimal joined by a comma, as in "9,10": how the protocol writes a square.
std::string SquareText(int32_t x, int32_t y);

/// Reply text of board square (x, y): the protocol coordinates joined by a comma, as in "10,10".
std::string MoveText(int32_t x, int32_t y);

}  // namespace quintet
