#pragma once

// Strong's board: the shape layer's board, with the side to move, each square's threat and value for each side,
// and their counts and sums, kept up to date on every move and take-back.

#include <array>
#include <cstdint>
#include <vector>

#include "board/board.h"
#include "board/zobrist.h"
#include "shapes/shape_board.h"
#include "strong/strong_eval.h"

namespace quintet {

/// A side on Strong's board: 0 the engine (BLACK), 1 the opponent (WHITE).
inline constexpr int32_t kOwnSide = 0;
inline constexpr int32_t kOpponentSide = 1;

/// Strong's board. Squares are the board's cells (x * 27 + y), as the shape layer has them. The shape layer
/// keeps each square's shapes for each side; this board adds, for every empty square and side, the threat
/// the search reads and the square's value, per side counts of squares by threat and the sum of values, the
/// stones near each square, and the side to move. Play and Undo keep all of it in step; nothing rescans.
class StrongBoard {
 public:
  static constexpr int32_t kStride = kGridSize;
  static constexpr int32_t kCells = kGridSize * kGridSize;
  static constexpr std::array<int32_t, 4> kDirections = {kStride, 1, kStride + 1, kStride - 1};

  /// An empty play area, the engine (side 0) to move.
  StrongBoard();
  /// The stones of the board, BLACK as side 0; side_to_move moves first.
  StrongBoard(const Board& board, int32_t side_to_move);

  static constexpr int32_t Square(int32_t x, int32_t y) { return x * kStride + y; }
  static constexpr int32_t SquareX(int32_t square) { return square / kStride; }
  static constexpr int32_t SquareY(int32_t square) { return square % kStride; }
  /// The square k steps along direction d from square, or -1 off the play area.
  static constexpr int32_t Along(int32_t square, int32_t d, int32_t k) {
    constexpr std::array<int32_t, 4> dx = {1, 0, 1, 1};
    constexpr std::array<int32_t, 4> dy = {0, 1, 1, -1};
    const int32_t x = SquareX(square) + k * dx[static_cast<size_t>(d)];
    const int32_t y = SquareY(square) + k * dy[static_cast<size_t>(d)];
    return InPlayArea(x, y) ? Square(x, y) : -1;
  }

  /// What a square holds: kLineEmpty, kLineBlack (side 0), kLineWhite (side 1), or kLineWall.
  uint32_t cell(int32_t square) const { return shapes_.At(square); }
  bool IsEmpty(int32_t square) const { return shapes_.IsEmpty(square); }
  const ShapeBoard& shapes() const { return shapes_; }

  int32_t side_to_move() const { return side_to_move_; }
  int32_t stones() const { return static_cast<int32_t>(moves_.size()); }
  const std::vector<int32_t>& moves() const { return moves_; }
  uint64_t key() const { return shapes_.Key() ^ (side_to_move_ == kOpponentSide ? ZobristKeys::BlackPlacedLast() : 0); }

  /// Places the side to move's stone on an empty square; the other side moves next.
  void Play(int32_t square);
  /// Takes back the last stone.
  void Undo();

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
  void Place(int32_t square, int32_t side);
  void Remove(int32_t square);
  void RefreshAround(int32_t square);  // every empty square within four on its lines
  void Refresh(int32_t square);        // the square's threats and values from its shapes, counts kept
  void Forget(int32_t square);         // its threats and values out of the counts and sums
  void AddNear(int32_t square, int32_t change);

  // A pattern no square has (15 is no line shape), marking a square whose outlook is not read yet.
  static constexpr SquarePattern kUnread = 0xFFFF;

  ShapeBoard shapes_;
  std::array<std::array<SquarePattern, kCells>, 2> patterns_{};  // the patterns threat_ and value_ were read from
  std::array<std::array<uint8_t, kCells>, 2> threat_{};
  std::array<std::array<int32_t, kCells>, 2> value_{};
  std::array<uint8_t, kCells> near_{};
  std::array<std::array<int32_t, kThreatCount>, 2> counts_{};
  std::array<int64_t, 2> value_sums_{};
  std::vector<int32_t> moves_;
  int32_t side_to_move_ = kOwnSide;
};

/// The evaluation of the board from the side to move: its squares' values against the opponent's.
int32_t Evaluate(const StrongBoard& board);

}  // namespace quintet
