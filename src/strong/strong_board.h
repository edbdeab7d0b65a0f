#pragma once

// Strong's board: stones on a padded grid, and per square, side and line the shape a stone would make,
// kept up to date on every move and take-back.

#include <array>
#include <cstdint>
#include <vector>

#include "board/board.h"
#include "strong/strong_eval.h"

namespace quintet {

/// A side on Strong's board: 0 the engine (BLACK), 1 the opponent (WHITE).
inline constexpr int32_t kOwnSide = 0;
inline constexpr int32_t kOpponentSide = 1;

/// Strong's board. Squares are indexes into a 32 by 32 grid whose play area is board (x, y) from 1 to 20 at
/// (x + 4) * 32 + (y + 4); everything outside it is wall, four deep, so a line read never leaves the grid.
/// For every square, each of the four lines keeps a code of its eight neighbours (four each way), and from
/// it each side's shape on that line, the square's threat for each side, its value, and per side counts of
/// squares by threat and the sum of values. Play and Undo keep all of it in step; nothing rescans.
class StrongBoard {
 public:
  static constexpr int32_t kStride = 32;
  static constexpr int32_t kCells = kStride * kStride;
  static constexpr std::array<int32_t, 4> kDirections = {kStride, 1, kStride + 1, kStride - 1};

  /// An empty play area, the engine (side 0) to move.
  StrongBoard();
  /// The stones of the board, BLACK as side 0; side_to_move moves first.
  StrongBoard(const Board& board, int32_t side_to_move);

  static constexpr int32_t Square(int32_t x, int32_t y) { return (x + 4) * kStride + (y + 4); }
  static constexpr int32_t SquareX(int32_t square) { return square / kStride - 4; }
  static constexpr int32_t SquareY(int32_t square) { return square % kStride - 4; }

  /// What a square holds: kEmptyCell, a side plus one, or kWallCell.
  static constexpr uint8_t kEmptyCell = 0;
  static constexpr uint8_t kWallCell = 3;
  uint8_t cell(int32_t square) const { return cells_[square]; }
  bool IsEmpty(int32_t square) const { return cells_[square] == kEmptyCell; }

  int32_t side_to_move() const { return side_to_move_; }
  int32_t stones() const { return static_cast<int32_t>(moves_.size()); }
  const std::vector<int32_t>& moves() const { return moves_; }
  uint64_t key() const { return key_; }

  /// Places the side to move's stone on an empty square; the other side moves next.
  void Play(int32_t square);
  /// Takes back the last stone.
  void Undo();

  /// The shape a stone of the side would make on the empty square along line direction d (0 to 3).
  uint8_t shape(int32_t side, int32_t square, int32_t d) const { return shape_[side][square][d]; }
  /// What a stone of the side would make on the empty square, its lines together.
  SquareThreat threat(int32_t side, int32_t square) const { return static_cast<SquareThreat>(threat_[side][square]); }
  /// The square's value to the side (0 on an occupied square).
  int32_t value(int32_t side, int32_t square) const { return value_[side][square]; }
  /// How many empty squares give the side that threat.
  int32_t count(int32_t side, SquareThreat threat) const { return counts_[side][threat]; }
  /// The sum of every empty square's value for the side.
  int64_t value_sum(int32_t side) const { return value_sums_[side]; }
  /// Stones of either colour within two squares (each way, diagonals included) of the square.
  int32_t near(int32_t square) const { return near_[square]; }

  /// Empty squares near a stone, in square order (the centre when the board is empty).
  void NearSquares(std::vector<int32_t>& out) const;
  /// The empty squares where the side has the threat, looked for among squares near a stone.
  void SquaresWith(int32_t side, SquareThreat threat, std::vector<int32_t>& out) const;
  /// The side's five squares on the four lines through the square, within four of it.
  void FiveSquaresAround(int32_t side, int32_t square, std::vector<int32_t>& out) const;

 private:
  void Place(int32_t square, uint8_t colour);
  void Remove(int32_t square);
  // The square's shapes (on one line, or all four when direction is -1), threats and values from its codes,
  // the counts and sums kept.
  void Refresh(int32_t square, int32_t direction = -1);
  void Forget(int32_t square);  // its threats and values out of the counts and sums

  std::array<uint8_t, kCells> cells_{};
  std::array<std::array<uint16_t, 4>, kCells> codes_{};
  std::array<std::array<std::array<uint8_t, 4>, kCells>, 2> shape_{};
  std::array<std::array<uint8_t, kCells>, 2> threat_{};
  std::array<std::array<int32_t, kCells>, 2> value_{};
  std::array<uint8_t, kCells> near_{};
  std::array<std::array<int32_t, kThreatCount>, 2> counts_{};
  std::array<int64_t, 2> value_sums_{};
  std::vector<int32_t> moves_;
  int32_t side_to_move_ = kOwnSide;
  uint64_t key_ = 0;
};

/// The shape a stone of a side makes on a square whose line neighbours read as code: two bits each for the
/// squares four, three, two and one before it and one to four after it (0 empty, 1 the side's own stone,
/// 2 anything else). Exposed for tests.
uint8_t LineShapeOf(uint16_t own_view_code);

/// The evaluation of the board from the side to move: its squares' values against the opponent's.
int32_t Evaluate(const StrongBoard& board);

}  // namespace quintet
