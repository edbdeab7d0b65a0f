/*
 * Tests ShapeBoard, which keeps for each empty square and each side a shape along four lines, sets
 * of squares by those shapes, and a Zobrist key, all updated as stones are placed and taken back.
 * The reference reads nine cells around a square from the plain board with LineAround and
 * classifies them with ReferenceShape, which tries stones one at a time and remembers the result
 * for each line. ExpectSameAsRescan compares every square, set, count and the key with this
 * reference. The tests cover drawn single lines, combinations on a square, and random games with
 * take-backs checked after every move.
 */
#include "shapes/shape_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "board/board.h"
#include "board/zobrist.h"
#include "shapes/line_shape.h"
#include "support/test_support.h"

namespace quintet {
namespace {

// The slow reference: every line read from the plain board again, and classified by runs of stones with
// stones tried one at a time, without keys or tables.

constexpr std::array<std::array<int32_t, 2>, 4> kSteps{{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};

/// Nine cells around a square along a line: 'm' the side's stone (the middle always), '.' empty, 'b' the
/// other side's stone or outside the play area.
std::string LineAround(const Board& board, int32_t colour, int32_t x, int32_t y, int32_t direction) {
  // Cells left as 'b' are those outside the play area, which block a line just as the other side's
  // stones do.
  std::string line(9, 'b');
  for (int32_t offset = -4; offset <= 4; ++offset) {
    const int32_t lx = x + offset * kSteps[static_cast<size_t>(direction)][0];
    const int32_t ly = y + offset * kSteps[static_cast<size_t>(direction)][1];
    char& cell = line[static_cast<size_t>(offset + 4)];
    // The middle reads as the side's stone although the square is empty on the board, so each line
    // shows that square as if the side had played it.
    if (offset == 0) {
      cell = 'm';
    } else if (InPlayArea(lx, ly)) {
      cell = board.at(lx, ly) == EMPTY ? '.' : board.at(lx, ly) == colour ? 'm' : 'b';
    }
  }
  return line;
}

/// The run of the side's stones through the middle.
int32_t RunThroughMiddle(const std::string& line) {
  int32_t first = 4;
  int32_t last = 4;
  while (first > 0 && line[static_cast<size_t>(first - 1)] == 'm') --first;
  while (last < 8 && line[static_cast<size_t>(last + 1)] == 'm') ++last;
  // For "...mmm..." the run spans cells 3 to 5, so the result is 3.
  return last - first + 1;
}

LineShape ReferenceShape(std::string line) {
  // Results are cached by line across all calls; the recursion below reaches the same lines many
  // times.
  static std::unordered_map<std::string, LineShape> known;
  if (const auto found = known.find(line); found != known.end()) return found->second;
  LineShape shape = LineShape::kNone;
  // Six or longer counts as a five too.
  if (RunThroughMiddle(line) >= 5) {
    shape = LineShape::kFive;
  } else {
    // The number of empty cells that would give five through the middle: for "..mmmm..." cells 1
    // and 6 both do, so it is an open four.
    int32_t five_squares = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '.') continue;
      line[i] = 'm';
      five_squares += RunThroughMiddle(line) >= 5;
      line[i] = '.';
    }
    // Without any window of five cells free of 'b', no stones can ever make five there and the
    // shape stays kNone.
    bool room = false;
    for (size_t start = 0; start + 5 <= line.size(); ++start) {
      room = room || line.substr(start, 5).find('b') == std::string::npos;
    }
    if (five_squares >= 2) {
      shape = LineShape::kOpenFour;
    } else if (five_squares == 1) {
      shape = LineShape::kFour;
    } else if (room) {
      // Tries one more stone on each empty cell and steps the best result down one rank; the
      // recursion ends because every call adds a stone.
      LineShape best = LineShape::kNone;
      for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '.') continue;
        line[i] = 'm';
        best = std::max(best, ReferenceShape(line));
        line[i] = '.';
      }
      shape = best == LineShape::kOpenFour    ? LineShape::kOpenThree
              : best == LineShape::kFour      ? LineShape::kThree
              : best == LineShape::kOpenThree ? LineShape::kOpenTwo
              : best == LineShape::kThree     ? LineShape::kTwo
                                              : LineShape::kOne;
    }
  }
  // Each trial stone was removed again, so the cache entry is stored under the line as it was
  // passed in.
  known[line] = shape;
  return shape;
}

/// Compares every square's shapes, the square sets and the key with a rescan of the board.
void ExpectSameAsRescan(const ShapeBoard& shapes, const Board& board, const std::string& where) {
  ASSERT_EQ(shapes.Key(), ZobristKeys::OfBoard(board)) << where;
  for (int32_t side = 0; side < 2; ++side) {
    const int32_t colour = side == 0 ? BLACK : WHITE;
    std::array<std::vector<uint16_t>, kSquareSets> expected_sets;
    for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
      for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
        const int32_t cell = ShapeBoard::CellOf(x, y);
        if (board.at(x, y) != EMPTY) {
          // A taken square has no pattern for either side.
          ASSERT_EQ(shapes.Pattern(cell, side), 0) << where;
          continue;
        }
        int32_t five_squares = 0;
        std::array<int32_t, kLineShapeCount> count{};
        for (int32_t direction = 0; direction < 4; ++direction) {
          const LineShape expected = ReferenceShape(LineAround(board, colour, x, y, direction));
          ASSERT_EQ(shapes.Shape(cell, side, direction), expected)
              << where << ": side " << side << " at " << x << "," << y << " direction " << direction;
          five_squares += FiveSquaresOf(expected);
          ++count[static_cast<size_t>(expected)];
        }
        // Set membership: a five line; at least one five-making square, summed by FiveSquaresOf
        // over the four lines; at least two; an open three; a three.
        const std::array<bool, kSquareSets> in{count[static_cast<size_t>(LineShape::kFive)] > 0, five_squares >= 1,
                                               five_squares >= 2, count[static_cast<size_t>(LineShape::kOpenThree)] > 0,
                                               count[static_cast<size_t>(LineShape::kThree)] > 0};
        for (size_t set = 0; set < in.size(); ++set) {
          if (in[set]) expected_sets[set].push_back(static_cast<uint16_t>(cell));
        }
      }
    }
    for (int32_t set = 0; set < kSquareSets; ++set) {
      const auto listed = shapes.Squares(side, static_cast<SquareSet>(set));
      std::vector<uint16_t> actual(listed.begin(), listed.end());
      std::sort(actual.begin(), actual.end());
      ASSERT_EQ(actual, expected_sets[static_cast<size_t>(set)]) << where << ": side " << side << " set " << set;
      // Each set's count must match the size of its listed squares.
      ASSERT_EQ(shapes.Count(side, static_cast<SquareSet>(set)), static_cast<int32_t>(actual.size())) << where;
    }
  }
}

// Lines drawn along x on row 10 from x = 1, '*' the square asked about (empty), for Black ('X').
struct LineCase {
  std::string_view row;
  LineShape expected;
};

TEST(LineShapes, ShapesOfDrawnLines) {
  const std::vector<LineCase> cases = {
      {"...XXXX*...", LineShape::kFive},      {"..XXXXX*...", LineShape::kFive},  // six in a row is a five
      {"....XX*XX..", LineShape::kFive},      {"...XXX*....", LineShape::kOpenFour}, {"..OXXX*....", LineShape::kFour},
      {"...XX.*X...", LineShape::kFour},      {"..X.X*X.X..", LineShape::kOpenFour},  // two fours on one line
      {"....XX*....", LineShape::kOpenThree}, {"XX*.......", LineShape::kThree},      // by the edge
      {"...X.X*....", LineShape::kOpenThree}, {"..O.XX*.O..", LineShape::kThree},    {"..OXX*....", LineShape::kThree},
      {".....X*....", LineShape::kOpenTwo},   {"..OX*......", LineShape::kTwo},      {"....O*.....", LineShape::kOne},
      {"...OX*XO...", LineShape::kNone},      {"O*...O", LineShape::kNone},
  };
  for (const LineCase& line : cases) {
    std::string row(line.row);
    // The square asked about is at x = at + 1, since the row starts at x = 1.
    const auto at = static_cast<int32_t>(row.find('*'));
    row[static_cast<size_t>(at)] = '.';
    Board board = testing::DrawBoard({});
    testing::DrawOnto(board, {std::string_view(row)}, 1, 10);
    ShapeBoard shapes;
    shapes.Load(board);
    // Side 0 is Black and direction 0 runs along x. In "XX*......." the left edge blocks, so one
    // more stone at x = 4 gives a four with only x = 5 left to fill, and the square is a three. In
    // "O*...O" only four cells lie between the two O stones, so there is no room and the shape is
    // kNone.
    EXPECT_EQ(shapes.Shape(ShapeBoard::CellOf(at + 1, 10), 0, 0), line.expected) << line.row;
  }
}

TEST(LineShapes, CombinationsOfTheFourLines) {
  // Black: e2 an open four along row 2; f6 a four along row 6 and an open three up column f; f5 an open
  // three up column f and nothing more.
  const Board board = testing::DrawBoard({
      "..........",
      ".XXX......",
      "..........",
      "..........",
      "..........",
      ".OXXX.....",
      ".....X....",
      ".....X....",
  });
  ShapeBoard shapes;
  shapes.Load(board);
  EXPECT_EQ(shapes.CombinationAt(ShapeBoard::CellOf(5, 2), 0), Combination::kOpenFour);
  EXPECT_EQ(shapes.CombinationAt(ShapeBoard::CellOf(6, 6), 0), Combination::kFourThree);
  EXPECT_EQ(shapes.CombinationAt(ShapeBoard::CellOf(6, 5), 0), Combination::kOpenThree);
  EXPECT_TRUE(shapes.InSet(ShapeBoard::CellOf(5, 2), 0, SquareSet::kDoubleFours));
  EXPECT_TRUE(shapes.InSet(ShapeBoard::CellOf(6, 6), 0, SquareSet::kFours));
  EXPECT_TRUE(shapes.InSet(ShapeBoard::CellOf(6, 6), 0, SquareSet::kOpenThrees));
  EXPECT_FALSE(shapes.InSet(ShapeBoard::CellOf(6, 6), 0, SquareSet::kDoubleFours));
  // Black has no five anywhere, and White's single stone gives it no four.
  EXPECT_EQ(shapes.Count(0, SquareSet::kFives), 0);
  EXPECT_EQ(shapes.Count(1, SquareSet::kFours), 0);
}

/// Where a game's moves may fall.
struct Area {
  const char* name;
  int32_t first_x, last_x, first_y, last_y;
  bool long_runs;  // Black plays along one row whenever it can, to make sixes and longer
};

TEST(ShapeBoard, EqualsTheRescanAfterEveryMoveAndTakeBack) {
  const std::vector<Area> areas = {
      {"middle", 6, 15, 6, 15, false}, {"corner", 1, 6, 1, 6, false},     {"far corner", 15, 20, 15, 20, false},
      {"edge", 1, 20, 1, 3, false},    {"long runs", 1, 20, 9, 11, true},
  };
  std::mt19937 random(20261215);
  // A single ShapeBoard serves every game and is cleared at the start of each one.
  ShapeBoard shapes;
  for (const Area& area : areas) {
    for (int32_t game = 0; game < 4; ++game) {
      Board board = testing::DrawBoard({});
      shapes.Clear();
      std::vector<int32_t> moves;
      // Games run 20 to 49 plies; a 6 by 6 corner holds only 36 squares, so the break below can
      // end a game early.
      const int32_t length = 20 + static_cast<int32_t>(random() % 30);
      for (int32_t ply = 0; ply < length; ++ply) {
        std::vector<BoardSquare> free;
        for (int32_t x = area.first_x; x <= area.last_x; ++x) {
          for (int32_t y = area.first_y; y <= area.last_y; ++y) {
            // With long runs, Black's moves are confined to row 10 while White may play anywhere
            // in rows 9 to 11.
            if (board.at(x, y) == EMPTY && (!area.long_runs || ply % 2 == 1 || y == 10)) free.push_back({x, y});
          }
        }
        if (free.empty()) break;
        const BoardSquare square = free[random() % free.size()];
        const int32_t side = ply % 2;
        board.at(square.x, square.y) = side == 0 ? BLACK : WHITE;
        shapes.Place(ShapeBoard::CellOf(square.x, square.y), side);
        moves.push_back(ShapeBoard::CellOf(square.x, square.y));
        const std::string where =
            std::string(area.name) + " game " + std::to_string(game) + " ply " + std::to_string(ply);
        ExpectSameAsRescan(shapes, board, where);
        // An ASSERT inside the helper stops only that helper, so the test returns here after the
        // first mismatch.
        if (HasFatalFailure()) return;
        if (random() % 4 == 0) {  // a take-back in the middle of the game, and the move played again
          shapes.TakeBack(moves.back());
          // The moves are ShapeBoard cells, and the same numbers index board.cells directly.
          board.cells[static_cast<size_t>(moves.back())] = EMPTY;
          ExpectSameAsRescan(shapes, board, where + " taken back");
          if (HasFatalFailure()) return;
          // Playing the same stone again lets the game go on unchanged after the take-back check.
          shapes.Place(moves.back(), side);
          board.cells[static_cast<size_t>(moves.back())] = side == 0 ? BLACK : WHITE;
        }
      }
      // Every move is undone in reverse, with a check after each one, until the board is empty.
      while (!moves.empty()) {
        shapes.TakeBack(moves.back());
        board.cells[static_cast<size_t>(moves.back())] = EMPTY;
        moves.pop_back();
        ExpectSameAsRescan(shapes, board, std::string(area.name) + " taking back to " + std::to_string(moves.size()));
        if (HasFatalFailure()) return;
      }
      EXPECT_EQ(shapes.StoneCount(), 0);
    }
  }
}

}  // namespace
}  // namespace quintet
