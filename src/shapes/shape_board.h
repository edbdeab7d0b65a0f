#pragma once

// The shape layer: for every empty square, each side and each line, the shape a stone there would make,
// the square's combination, and per side the squares that make fives, fours and threes, all kept in step
// as stones are placed and taken back.

#include <array>
#include <cstdint>
#include <span>

#include "board/board.h"
#include "shapes/line_shape.h"

namespace quintet {

/// A position's shapes, updated incrementally: placing or taking back a stone touches only the squares
/// within four of it along its four lines, each by one table lookup per side; nothing is allocated after
/// construction. Squares are board cells (x * kGridSize + y, x and y from 1 to 20); sides are 0 (Black)
/// and 1 (White). Directions follow the solver's: 0 along x, 1 along y, 2 the diagonal (1, 1), 3 the
/// diagonal (1, -1). Not to be shared between threads.
class ShapeBoard {
 public:
  static constexpr int32_t kCells = kGridSize * kGridSize;
  static constexpr int32_t kMostSquares = kBoardSide * kBoardSide;

  ShapeBoard();

  /// Clears the play area: no stones, every square's shapes those of an empty board.
  void Clear();
  /// Clears, then places the board's stones (BLACK and WHITE cells of the play area).
  void Load(const Board& board);

  /// Puts a stone of the side on the empty square.
  void Place(int32_t cell, int32_t side);
  /// Takes the stone off the square.
  void TakeBack(int32_t cell);

  /// What the cell holds: kLineEmpty, kLineBlack, kLineWhite, or kLineWall outside the play area.
  uint32_t At(int32_t cell) const { return cells_[static_cast<size_t>(cell)]; }
  bool IsEmpty(int32_t cell) const { return cells_[static_cast<size_t>(cell)] == kLineEmpty; }

  /// The cell's line key along the direction: the eight cells around it (line_shape.h).
  uint32_t LineKey(int32_t cell, int32_t direction) const {
    return keys_[static_cast<size_t>(direction)][static_cast<size_t>(cell)];
  }
  /// The shape a stone of the side on the empty square makes along the direction (kNone on a stone).
  LineShape Shape(int32_t cell, int32_t side, int32_t direction) const {
    return ShapeIn(Pattern(cell, side), direction);
  }
  /// The square's four shapes for the side, packed (line_shape.h); 0 on a stone. An evaluation can value a
  /// square by one lookup of this code.
  SquarePattern Pattern(int32_t cell, int32_t side) const {
    return patterns_[static_cast<size_t>(side)][static_cast<size_t>(cell)];
  }
  Combination CombinationAt(int32_t cell, int32_t side) const { return CombinationOf(Pattern(cell, side)); }
  /// The sets the square belongs to for the side (bit n for SquareSet n).
  uint8_t Sets(int32_t cell, int32_t side) const { return sets_[static_cast<size_t>(side)][static_cast<size_t>(cell)]; }
  bool InSet(int32_t cell, int32_t side, SquareSet set) const {
    return (Sets(cell, side) >> static_cast<int32_t>(set) & 1u) != 0;
  }
  /// The side's squares in the set, in no fixed order.
  std::span<const uint16_t> Squares(int32_t side, SquareSet set) const {
    const SquareList& list = lists_[static_cast<size_t>(side)][static_cast<size_t>(set)];
    return {list.squares.data(), static_cast<size_t>(list.size)};
  }
  int32_t Count(int32_t side, SquareSet set) const {
    return lists_[static_cast<size_t>(side)][static_cast<size_t>(set)].size;
  }

  /// The stones' Zobrist key (board/zobrist.h): BLACK's keys for side 0, WHITE's for side 1.
  uint64_t Key() const { return key_; }
  int32_t StoneCount() const { return stones_; }

  /// The cell one step along the direction.
  static constexpr int32_t Step(int32_t direction) {
    constexpr std::array<int32_t, 4> kSteps{kGridSize, 1, kGridSize + 1, kGridSize - 1};
    return kSteps[static_cast<size_t>(direction)];
  }
  static constexpr int32_t CellOf(int32_t x, int32_t y) { return x * kGridSize + y; }
  /// The side of a colour: 0 for BLACK, 1 for WHITE.
  static constexpr int32_t SideOf(int32_t colour) { return colour == BLACK ? 0 : 1; }

 private:
  struct SquareList {
    std::array<uint16_t, kMostSquares> squares{};
    int32_t size = 0;
  };

  void SetPattern(int32_t cell, int32_t side, SquarePattern pattern);
  void ChangeSets(int32_t cell, int32_t side, SquarePattern pattern);
  void Change(int32_t cell, uint32_t code);

  std::array<uint8_t, kCells> cells_{};
  std::array<std::array<uint16_t, kCells>, 4> keys_{};
  std::array<std::array<SquarePattern, kCells>, 2> patterns_{};
  std::array<std::array<uint8_t, kCells>, 2> sets_{};
  std::array<std::array<SquareList, kSquareSets>, 2> lists_{};
  std::array<std::array<std::array<int16_t, kCells>, kSquareSets>, 2> places_{};
  // Per direction and cell, the squares of the play area within reach back (low four bits) and ahead.
  std::array<std::array<uint8_t, kCells>, 4> reach_{};
  std::array<const LineShape*, 2> shape_tables_{};
  const uint8_t* pair_table_ = nullptr;
  const uint8_t* set_table_ = nullptr;
  uint64_t key_ = 0;
  int32_t stones_ = 0;
};

}  // namespace quintet
