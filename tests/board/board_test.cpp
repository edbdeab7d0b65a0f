/*
 * Checks the 27-by-27 cell array behind the board. ResetBoard empties the play area from 1 to 20
 * on each axis and draws a BORDER ring at 0 and 21. It leaves cells 22 to 26 alone. EngineState's
 * grid starts all EMPTY, with no ring until a reset draws it. MoveText gives protocol coordinates
 * one lower on each axis than the cell's.
 */
#include "board/board.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "search/engine_state.h"
#include "support/test_support.h"

namespace quintet {
namespace {

struct CellCase {
  int32_t x;
  int32_t y;
  int32_t value;
};

TEST(ResetBoard, EmptiesThePlayAreaInsideAClosedRing) {
  Board board;
  ResetBoard(board);
  // clang-format off
  const CellCase cases[] = {
      {1, 1, EMPTY},   {20, 20, EMPTY},  {1, 20, EMPTY},   {20, 1, EMPTY},   {11, 11, EMPTY},
      {0, 5, BORDER},  {21, 5, BORDER},  {5, 0, BORDER},   {5, 21, BORDER},  {0, 0, BORDER},
      {0, 21, BORDER}, {21, 0, BORDER},  {21, 21, BORDER}, {22, 22, EMPTY},  {26, 26, EMPTY},
      {22, 0, EMPTY},  {0, 22, EMPTY},   {21, 22, EMPTY},  {26, 5, EMPTY},   {5, 26, EMPTY},
  };
  // clang-format on
  for (const CellCase& c : cases) EXPECT_EQ(board.at(c.x, c.y), c.value) << "(" << c.x << "," << c.y << ")";

  // The ring is the perimeter of the 22-by-22 square from 0 to 21: 4 × 22 − 4 = 84 cells, so a
  // stray BORDER outside it or a gap in it changes this count.
  int32_t borders = 0;
  for (const int32_t cell : board.cells) borders += cell == BORDER ? 1 : 0;
  EXPECT_EQ(borders, 84);
}

TEST(ResetBoard, EveryWalkOutOfThePlayAreaMeetsTheBorderFirst) {
  Board board;
  ResetBoard(board);
  // From every play square, each of the eight directions is walked one step at a time: every cell
  // passed must be EMPTY and the first cell outside the play area must be BORDER, so a walk along
  // any line meets the ring before leaving it.
  const int32_t steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      for (const auto& step : steps) {
        int32_t cx = x;
        int32_t cy = y;
        while (InPlayArea(cx, cy)) {
          ASSERT_EQ(board.at(cx, cy), EMPTY);
          cx += step[0];
          cy += step[1];
        }
        ASSERT_EQ(board.at(cx, cy), BORDER) << "from (" << x << "," << y << ") to (" << cx << "," << cy << ")";
      }
    }
  }
}

TEST(ResetBoard, ASecondResetClearsStonesAndLeavesOuterCellsAlone) {
  Board board = testing::DrawBoard({"XO", "OX"}, 10, 10);
  board.at(1, 1) = WHITE;
  board.at(20, 20) = BLACK;
  board.at(0, 7) = EMPTY;   // a broken ring is mended
  board.at(23, 4) = WHITE;  // cells beyond the ring are never touched
  board.at(26, 26) = 5;
  ResetBoard(board);
  // The expected board is a fresh reset plus the two outer cells written earlier, so equality
  // shows the stones inside were cleared and the ring mended with nothing else changed.
  Board expected;
  ResetBoard(expected);
  expected.at(23, 4) = WHITE;
  expected.at(26, 26) = 5;
  EXPECT_EQ(board.cells, expected.cells);
}

TEST(EngineState, StartsWithAnEmptyGridNoRingAndZeroSettings) {
  testing::FakeClock clock;
  testing::ScriptedRandom random;
  InlineLauncher workers;
  EngineState state(clock, random, workers);
  // No ring yet: every cell, the border positions included, is EMPTY until a ResetBoard draws it.
  for (const int32_t cell : state.board.cells) ASSERT_EQ(cell, EMPTY);
  EXPECT_EQ(state.settings.TimeoutTurn, 0);
  EXPECT_EQ(state.settings.TurnStartTick, 0);
  EXPECT_EQ(state.settings.DepthLimit, 0);
  EXPECT_EQ(state.settings.TimeUpFlag.load(), 0);
  EXPECT_EQ(state.counters.MinMaxCount.load() + state.counters.MostInARowCount.load() +
                state.counters.DbgGen3Count.load() + state.counters.DbgGen3_2Count.load(),
            0);
}

TEST(Board, CellsAreStonesAboveFiveThousandAndSquaresReplyInProtocolCoordinates) {
  EXPECT_TRUE(IsStone(BLACK));
  EXPECT_TRUE(IsStone(WHITE));
  EXPECT_FALSE(IsStone(BORDER));
  EXPECT_FALSE(IsStone(EMPTY));
  // MoveText subtracts one from each coordinate: cell (11, 11) is "10,10", and the play corners
  // (1, 20) and (20, 1) give 0 and 19.
  EXPECT_EQ(MoveText(11, 11), "10,10");
  EXPECT_EQ(MoveText(1, 20), "0,19");
  EXPECT_EQ(MoveText(20, 1), "19,0");
}

TEST(Board, CellXYIsElementXTimes27PlusY) {
  Board board;
  board.at(3, 5) = WHITE;
  board.at(26, 0) = BLACK;
  // Each x owns 27 consecutive elements: (3, 5) is element 3 × 27 + 5 = 86, and (26, 0) is 702,
  // the start of the last block.
  EXPECT_EQ(board.cells[3 * 27 + 5], WHITE);
  EXPECT_EQ(board.cells[26 * 27 + 0], BLACK);
}

}  // namespace
}  // namespace quintet
