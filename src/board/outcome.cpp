/*
 * Decides a position from the board alone, checking a standing five first, then a five square of
 * the side to move, then two of the other side's.
 */
#include "board/outcome.h"

#include "board/five_in_row.h"

namespace quintet {
namespace {

constexpr int32_t Other(int32_t colour) { return colour == BLACK ? WHITE : BLACK; }

/// The colour of a five that stands on the board, if any.
std::optional<int32_t> StandingFive(const Board& board) {
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      const int32_t cell = board.at(x, y);
      // Returns the first five met in x-major order.
      if (IsStone(cell) && FiveOrMoreThrough(board, cell, x, y)) return cell;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Outcome> ImmediateOutcome(const Board& board, int32_t side_to_move) {
  if (const std::optional<int32_t> five = StandingFive(board)) return Outcome{*five, 0, OutcomeBy::kFive};
  if (CountFiveSquares(board, side_to_move, 1) > 0) return Outcome{side_to_move, 1, OutcomeBy::kFive};
  const int32_t other = Other(side_to_move);
  // Counting stops at two, enough to show that one stone cannot block both.
  if (CountFiveSquares(board, other, 2) >= 2) return Outcome{other, 1, OutcomeBy::kFive};
  return std::nullopt;
}

std::optional<Outcome> CountedFromBefore(std::optional<Outcome> outcome, int32_t mover) {
  // Only the mover's win grows: an outcome of 1 move becomes 2.
  if (outcome && outcome->winner == mover) ++outcome->moves;
  return outcome;
}

}  // namespace quintet
