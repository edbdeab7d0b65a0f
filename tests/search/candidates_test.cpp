#include "search/candidates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace quintet {
namespace {

using testing::DrawBoard;

std::vector<std::pair<int32_t, int32_t>> Squares(const CandidateList& list) {
  std::vector<std::pair<int32_t, int32_t>> squares;
  for (const CandidateSquare& square : list) squares.emplace_back(square.x, square.y);
  return squares;
}

struct AdjacentCase {
  std::string name;
  Board board;
  std::vector<std::pair<int32_t, int32_t>> expected;
};

TEST(ListAdjacentCandidates, ListsEmptySquaresTouchingAStoneFromLineTwoOnXMajor) {
  // clang-format off
  const std::vector<AdjacentCase> cases = {
      // (1, 9) and (1, 11) touch the stone too, but line 1 is never listed.
      {"stone on line 1", DrawBoard({"X"}, 1, 10), {{2, 9}, {2, 10}, {2, 11}}},
      {"stone in the far corner", DrawBoard({"O"}, 20, 20), {{19, 19}, {19, 20}, {20, 19}}},
      {"stone at (2, 2)", DrawBoard({"X"}, 2, 2), {{2, 3}, {3, 2}, {3, 3}}},
      {"lone stone", DrawBoard({"X"}, 10, 10),
       {{9, 9}, {9, 10}, {9, 11}, {10, 9}, {10, 11}, {11, 9}, {11, 10}, {11, 11}}},
      // Occupied squares are never candidates, whichever colour holds them.
      {"two stones side by side", DrawBoard({"XO"}, 10, 10),
       {{9, 9}, {9, 10}, {9, 11}, {10, 9}, {10, 11}, {11, 9}, {11, 11}, {12, 9}, {12, 10}, {12, 11}}},
      {"empty board", DrawBoard({}), {}},
  };
  // clang-format on
  for (const AdjacentCase& c : cases) {
    SCOPED_TRACE(c.name);
    CandidateList list = {{7, 7}, {8, 8}};  // whatever a caller left in it
    EXPECT_EQ(ListAdjacentCandidates(c.board, list), static_cast<int32_t>(c.expected.size()));
    EXPECT_EQ(Squares(list), c.expected);
  }
}

struct ThreatCase {
  std::string name;
  Board board;
  std::vector<std::pair<int32_t, int32_t>> expected;
  int32_t second_passes;
};

TEST(ListThreatCandidates, ListsBlacksKeySquaresThenWhitesThatBlackLacksFromTheBoardOrASearchPosition) {
  // clang-format off
  const std::vector<ThreatCase> cases = {
      {"empty board takes the second pass and finds nothing", DrawBoard({}), {}, 1},
      // BLACK's broken three lists its near end, the far end beyond the gap and the gap (3 squares);
      // WHITE's pair against the border lists its one open end: 4 in all, so no second pass.
      {"exactly four squares in the first pass",
       DrawBoard({
           "OO.......",
           "...XX.X..",
       }, 1, 10),
       {{3, 11}, {8, 11}, {6, 11}, {3, 10}}, 0},
      // Both open twos end on (7, 5): four entries, so no second pass, and (7, 5) stands once, where
      // BLACK's list has it.
      {"square shared by both colours",
       DrawBoard({
           "....XX..",
           "......O.",
           "......O.",
       }, 1, 5),
       {{4, 5}, {7, 5}, {7, 8}}, 0},
      // One square for WHITE's blocked pair; the second pass adds its lone stones' runs (value 4), and
      // (1, 9) and (1, 11) end two runs each.
      {"repeats in WHITE's list alone are kept",
       DrawBoard({"OO"}, 1, 10),
       {{3, 10}, {1, 9}, {1, 11}, {2, 9}, {2, 11}, {1, 9}, {3, 11}, {3, 9}, {1, 11}}, 1},
      {"repeats in BLACK's list are kept",
       DrawBoard({"XX"}, 1, 10),
       {{3, 10}, {1, 9}, {1, 11}, {2, 9}, {2, 11}, {1, 9}, {3, 11}, {3, 9}, {1, 11}}, 1},
  };
  // clang-format on
  for (const ThreatCase& c : cases) {
    SCOPED_TRACE(c.name);
    Counters counters;
    CandidateList list = {{7, 7}};
    EXPECT_EQ(ListThreatCandidates(c.board, list, counters), static_cast<int32_t>(c.expected.size()));
    EXPECT_EQ(Squares(list), c.expected);
    EXPECT_EQ(counters.DbgGen3Count.load(), 1);
    EXPECT_EQ(counters.DbgGen3_2Count.load(), c.second_passes);
    EXPECT_EQ(counters.MostInARowCount.load(), 2 + 2 * c.second_passes);

    // From a search position's measured runs: the same candidates, counted alike in the worker's counts.
    const SearchPosition position(c.board);
    WorkerCounts counts;
    CandidateList from_position = {{7, 7}};
    ListedCells black_cells;
    ListedCells white_cells;
    EXPECT_EQ(ListThreatCandidates(position, from_position, counts, black_cells, white_cells),
              static_cast<int32_t>(c.expected.size()));
    EXPECT_EQ(Squares(from_position), c.expected);
    EXPECT_EQ(counts.DbgGen3Count, 1);
    EXPECT_EQ(counts.DbgGen3_2Count, c.second_passes);
    EXPECT_EQ(counts.MostInARowCount, 2 + 2 * c.second_passes);
  }
}

TEST(ListThreatCandidates, ScratchListsGiveTheSameCandidates) {
  const Board board = DrawBoard(
      {
          "....XX..",
          "......O.",
          "......O.",
      },
      1, 5);
  Counters counters;
  ThreatList black_squares = {{1, 1, END_SQUARE}};
  ThreatList white_squares = {{2, 2, END_SQUARE}, {3, 3, GAP_SQUARE}};
  CandidateList list;
  EXPECT_EQ(ListThreatCandidates(board, list, counters, black_squares, white_squares), 3);
  EXPECT_EQ(Squares(list), (std::vector<std::pair<int32_t, int32_t>>{{4, 5}, {7, 5}, {7, 8}}));
}

}  // namespace
}  // namespace quintet
