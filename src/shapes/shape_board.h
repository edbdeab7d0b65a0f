#pragma once

// The shape layer: for every empty square, each side and each line, the shape a stone there would make,
// the square's combination, and per side the squares that make fives, fours and threes, all kept in step
// as stones are placed and taken back.

#include <array>
#include <bit>
#include <cstdint>

#include "board/board.h"
#include "shapes/line_shape.h"

namespace quintet {

/// A set of board cells, one bit each; read in ascending cell order.
class CellSet {
 public:
  static constexpr int32_t kWords = (kGridSize * kGridSize + 63) / 64;

  bool Has(int32_t cell) const { return (words_[static_cast<size_t>(cell >> 6)] >> (cell & 63) & 1u) != 0; }
  bool Empty() const {
    uint64_t any = 0;
    for (const uint64_t word : words_) any |= word;
    return any == 0;
  }
  /// The lowest cell in the set, or -1.
  int32_t First() const {
    for (int32_t w = 0; w < kWords; ++w) {
      if (words_[static_cast<size_t>(w)] != 0) return w * 64 + std::countr_zero(words_[static_cast<size_t>(w)]);
    }
    return -1;
  }
  /// Calls each(cell) for every cell, lowest first.
  template <typename Each>
  void ForEach(Each&& each) const {
    for (int32_t w = 0; w < kWords; ++w) {
      for (uint64_t word = words_[static_cast<size_t>(w)]; word != 0; word &= word - 1) {
        each(w * 64 + std::countr_zero(word));
      }
    }
  }
  void Flip(int32_t cell) { words_[static_cast<size_t>(cell >> 6)] ^= uint64_t{1} << (cell & 63); }
  void Clear() { words_ = {}; }

 private:
  std::array<uint64_t, kWords> words_{};
};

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
    return static_cast<SquarePattern>(patterns_[static_cast<size_t>(cell)] >> (16 * side));
  }
  Combination CombinationAt(int32_t cell, int32_t side) const { return CombinationOf(Pattern(cell, side)); }
  /// The sets the square belongs to for the side (bit n for SquareSet n).
  uint8_t Sets(int32_t cell, int32_t side) const {
    return static_cast<uint8_t>(sets_[static_cast<size_t>(cell)] >> (8 * side));
  }
  bool InSet(int32_t cell, int32_t side, SquareSet set) const {
    return (Sets(cell, side) >> static_cast<int32_t>(set) & 1u) != 0;
  }
  /// The side's squares in the set (CellSet::ForEach reads them lowest cell first).
  const CellSet& Squares(int32_t side, SquareSet set) const {
    return squares_[static_cast<size_t>(side)][static_cast<size_t>(set)];
  }
  int32_t Count(int32_t side, SquareSet set) const {
    return counts_[static_cast<size_t>(side)][static_cast<size_t>(set)];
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
  uint32_t PatternsFromKeys(int32_t cell) const;
  void SetPatterns(int32_t cell, uint32_t patterns);
  void ChangeSets(int32_t cell, uint32_t sets);
  void Change(int32_t cell, uint32_t code);

  std::array<uint8_t, kCells> cells_{};
  std::array<std::array<uint16_t, kCells>, 4> keys_{};
  std::array<uint32_t, kCells> patterns_{};  // Black's pattern in the low 16 bits, White's in the high 16
  std::array<uint16_t, kCells> sets_{};      // Black's sets in the low 8 bits, White's in the high 8
  std::array<std::array<CellSet, kSquareSets>, 2> squares_{};
  std::array<std::array<int32_t, kSquareSets>, 2> counts_{};
  // Per direction and cell, the squares of the play area within reach back (low four bits) and ahead.
  std::array<std::array<uint8_t, kCells>, 4> reach_{};
  const uint8_t* pair_table_ = nullptr;
  const uint8_t* set_table_ = nullptr;
  uint64_t key_ = 0;
  int32_t stones_ = 0;
};

}  // namespace quintet
