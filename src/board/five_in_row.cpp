/*
 * Counts runs of equal stones through a square along four directions, each walked both ways by
 * CountFrom, and builds the freestyle tests from that: a five through a stone, an empty square
 * that one stone turns into five, and a count of such squares. Leaving the play area ends every
 * walk.
 */
#include "board/five_in_row.h"

#include <algorithm>

namespace quintet {
namespace {

struct Step {
  int32_t dx;
  int32_t dy;
};

// Along x, along y and both diagonals; the opposite directions come from negating each step.
constexpr Step kLines[] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
constexpr int32_t kFive = 5;

/// Equal stones that follow (x, y) in the given direction, inside the play area.
int32_t CountFrom(const Board& board, int32_t stone, int32_t x, int32_t y, int32_t dx, int32_t dy) {
  int32_t count = 0;
  for (x += dx, y += dy; InPlayArea(x, y) && board.at(x, y) == stone; x += dx, y += dy) ++count;
  return count;
}

}  // namespace

int32_t LongestRunThrough(const Board& board, int32_t x, int32_t y) {
  if (!InPlayArea(x, y) || !IsStone(board.at(x, y))) return 0;
  const int32_t stone = board.at(x, y);
  int32_t longest = 0;
  for (const Step& step : kLines) {
    const int32_t run =
        1 + CountFrom(board, stone, x, y, step.dx, step.dy) + CountFrom(board, stone, x, y, -step.dx, -step.dy);
    longest = std::max(longest, run);
  }
  return longest;
}

std::vector<BoardSquare> LongestLineThrough(const Board& board, int32_t x, int32_t y) {
  std::vector<BoardSquare> line;
  if (!InPlayArea(x, y) || !IsStone(board.at(x, y))) return line;
  const int32_t stone = board.at(x, y);
  for (const Step& step : kLines) {
    const int32_t back = CountFrom(board, stone, x, y, -step.dx, -step.dy);
    const int32_t run = 1 + back + CountFrom(board, stone, x, y, step.dx, step.dy);
    // Only a strictly longer run replaces the line, so on a tie the earlier direction is kept.
    if (run <= static_cast<int32_t>(line.size())) continue;
    line.clear();
    // The line starts back steps behind (x, y): with back 1 and step (1, 0) its first square is (x
    // - 1, y).
    for (int32_t i = 0; i < run; ++i) line.push_back({x + (i - back) * step.dx, y + (i - back) * step.dy});
  }
  return line;
}

bool FiveOrMoreThrough(const Board& board, int32_t colour, int32_t x, int32_t y) {
  return InPlayArea(x, y) && board.at(x, y) == colour && LongestRunThrough(board, x, y) >= kFive;
}

bool IsFiveSquare(const Board& board, int32_t colour, int32_t x, int32_t y) {
  if (!InPlayArea(x, y) || board.at(x, y) != EMPTY) return false;
  for (const Step& step : kLines) {
    // The empty square counts as if it already held the colour.
    const int32_t run =
        1 + CountFrom(board, colour, x, y, step.dx, step.dy) + CountFrom(board, colour, x, y, -step.dx, -step.dy);
    if (run >= kFive) return true;
  }
  return false;
}

int32_t CountFiveSquares(const Board& board, int32_t colour, int32_t limit) {
  int32_t count = 0;
  // Scanning stops once limit is reached; limit 1 only asks whether any exists.
  for (int32_t x = kPlayFirst; x <= kPlayLast && count < limit; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast && count < limit; ++y) {
      if (IsFiveSquare(board, colour, x, y)) ++count;
    }
  }
  return count;
}

}  // namespace quintet
