/*
 * Tests MeasureRun, which rates the run that starts at one stone in one direction, and ThreatScan,
 * which rates a colour's whole position. ThreatScan also fills a list with the squares of the runs
 * at the listed level. Tables of drawn boards fix each RunInfo field and show how opponents, gaps
 * and the border ring end a walk. They also show how offset widens the listed level and how
 * severity_only leaves the list empty. A randomized test checks ThreatScan against a brute-force
 * maximum of MeasureRun over every stone and direction.
 */
#include "threats/threat_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "threats/threat_test_support.h"

namespace quintet::testing {
namespace {

// Gives each call its own fresh Counters, so tests that never read counters need not build one;
// offset and severity_only default to 0.
int32_t Scan(int32_t colour, const Board& board, ThreatList& list, int32_t offset = 0, int32_t severity_only = 0) {
  Counters counters;
  return ThreatScan(colour, board, list, offset, severity_only, counters);
}

TEST(ThreatScan, WorkedExampleRatesTheGappedThreeAndListsItsSquares) {
  // x:                       123456789
  const Board board = DrawRows({"....OO.O."}, 1, 5);

  // From (5,5) the walk covers P(0)..P(4), which is x 5 to 9. That holds three stones, with the
  // empty (7,5) inside and room at both ends, so count is 3, kind 3 and value 8.
  EXPECT_EQ(MeasureRun(board, WHITE, 5, 5, 0), (RunInfo{3, 1, 0, 1, 1, 3, 8}));
  // (6,5) continues the run that starts at (5,5), so open and near read 500 while kind and value
  // are 0; only a run's first stone scores.
  EXPECT_EQ(MeasureRun(board, WHITE, 6, 5, 0), (RunInfo{2, 500, 0, 500, 1, 0, 0}));
  // (8,5) is alone in its window and open on both sides, so it scores 4, below the three's 8.
  EXPECT_EQ(MeasureRun(board, WHITE, 8, 5, 0).value, 4);

  ThreatList list;
  // The severity is the best value, 8. The list holds that three's near end, far end and gap, in
  // the order kind 3 gives in the recorder.
  EXPECT_EQ(Scan(WHITE, board, list), 8);
  EXPECT_EQ(list, (ThreatList{{4, 5, END}, {9, 5, END}, {7, 5, GAP}}));
}

struct RunCase {
  const char* name;
  std::vector<std::string> rows;
  int32_t left, top;
  int32_t colour, x, y, direction;
  RunInfo expected;  // count, open, closed, near, far, kind, value
};

// In every row here value is 0 when kind is 0, and otherwise 2 × count + near + far. For example,
// the five with room before it gives 2 × 5 + 1 + 0 = 11, and the gapped three gives 2 × 3 + 1 + 1
// = 8. Apart from continuing stones, kind is near + 2 × far, and closed is 1 exactly where near
// and far are both 0. The walk reads at most P(0)..P(4), so a five fills it and far stays 0 even
// with an empty square after it.
TEST(ThreatScan, MeasuresTheRunFromAStoneWithinItsWindow) {
  // clang-format off
  const std::vector<RunCase> cases = {
      // Runs on the line y = 5; '#' at x = 0 is the border ring.
      {"a gap does not end the run", {"#...XX.X.."}, 0, 5, BLACK, 4, 5, 0, {3, 1, 0, 1, 1, 3, 8}},
      {"the stone after the gap starts a run too", {"#...XX.X.."}, 0, 5, BLACK, 7, 5, 0, {1, 1, 0, 1, 1, 3, 4}},
      {"a stone that continues a run never scores", {"#.XXXXX..."}, 0, 5, BLACK, 3, 5, 0, {4, 500, 0, 500, 1, 0, 0}},
      {"five with room before it", {"#.XXXXX."}, 0, 5, BLACK, 2, 5, 0, {5, 0, 0, 1, 0, 1, 11}},
      {"five blocked before it does not score", {"#OXXXXX."}, 0, 5, BLACK, 2, 5, 0, {5, 0, 1, 0, 0, 0, 0}},
      {"opponent next to the stone blocks", {"#.XO.."}, 0, 5, BLACK, 2, 5, 0, {1, 0, 0, 1, 0, 1, 3}},
      {"opponent after an empty square is walked over", {"#....X.OXX."}, 0, 5, BLACK, 5, 5, 0, {3, 1, 0, 1, 1, 3, 8}},
      {"the second opponent in a row blocks and clears far",
       {"#....X.OOX."}, 0, 5, BLACK, 5, 5, 0, {1, 0, 0, 1, 0, 1, 3}},
      {"WHITE: BLACK after an empty square is walked over",
       {"#....O.XOO."}, 0, 5, WHITE, 5, 5, 0, {3, 1, 0, 1, 1, 3, 8}},
      {"WHITE: BLACK on both sides closes the run", {"#XOOX."}, 0, 5, WHITE, 2, 5, 0, {2, 0, 1, 0, 0, 0, 0}},
      {"blocked before, room after", {"#OXX..."}, 0, 5, BLACK, 2, 5, 0, {2, 0, 0, 0, 1, 2, 5}},
      {"blocked before, nothing but stones after", {"#OXXO."}, 0, 5, BLACK, 2, 5, 0, {2, 0, 1, 0, 0, 0, 0}},
      {"the border before the stone closes the near end", {"#X...."}, 0, 5, BLACK, 1, 5, 0, {1, 0, 0, 0, 1, 2, 3}},
      {"the walk ends at P(4): an opponent at P(5) is not seen",
       {"#.X.XXXO"}, 0, 5, BLACK, 2, 5, 0, {4, 1, 0, 1, 1, 3, 10}},
      {"the walk ends at P(4): a stone at P(5) is not counted",
       {"#.X.XXXX"}, 0, 5, BLACK, 2, 5, 0, {4, 1, 0, 1, 1, 3, 10}},
      {"the border straight after an empty square blocks and clears far",
       {".XXX.#"}, 16, 5, BLACK, 17, 5, 0, {3, 0, 0, 1, 0, 1, 7}},
      {"an opponent in the border's place leaves far at 1",
       {".XXX.O"}, 16, 5, BLACK, 17, 5, 0, {3, 1, 0, 1, 1, 3, 8}},
      {"along y into the border",
       {".",
        "X",
        "X",
        ".",
        "#"},
       5, 17, BLACK, 5, 18, 1, {2, 0, 0, 1, 0, 1, 5}},
      {"direction 2: an opponent after a stone blocks even beyond a gap",
       {".    ",
        " X   ",
        "  .  ",
        "   X ",
        "    O"},
       4, 4, BLACK, 5, 5, 2, {2, 0, 0, 1, 0, 1, 5}},
      // Direction 3 never reads a cell with x = 0, so the border ring on that side never stops it.
      {"direction 3 from x = 2 sees only P(1)",
       {"#...",
        "#.X.",
        "#.  ",
        "#   "},
       0, 4, BLACK, 2, 5, 3, {1, 1, 0, 1, 1, 3, 4}},
      {"direction 3 from x = 1 sees nothing ahead",
       {"#..",
        "#X.",
        "#. "},
       0, 4, BLACK, 1, 5, 3, {1, 0, 0, 1, 0, 1, 3}},
      {"direction 3 from x = 3 counts up to x = 1",
       {"#....",
        "#..X.",
        "#.X  ",
        "#.   ",
        "#    "},
       0, 4, BLACK, 3, 5, 3, {2, 1, 0, 1, 1, 3, 6}},
      {"direction 3 from x = 2 with a stone at x = 1",
       {"#...",
        "#.X.",
        "#X  ",
        "#   "},
       0, 4, BLACK, 2, 5, 3, {2, 0, 0, 1, 0, 1, 5}},
  };
  // clang-format on
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MeasureRun(DrawRows(c.rows, c.left, c.top), c.colour, c.x, c.y, c.direction), c.expected);
  }
}

// severity is what ThreatScan returns. offset changes only which runs are listed, never the
// severity.
struct ScanCase {
  const char* name;
  std::vector<std::string> rows;
  int32_t left, top;
  int32_t colour, offset;
  int32_t severity;
  ThreatList expected;
};

// Stones are taken in order of x, each through directions 0 to 3, and every listed run appends its
// own squares, so a shared square appears once per run. For example, (6,4) is the direction-3 near
// end of (5,5) and the direction-0 near end of (7,4). Offset −1 also lists runs one below the
// best, such as the 7 beside an 8, while offset +1 lists only what offset 0 does.
TEST(ThreatScan, RatesTheBestRunAndListsTheSquaresOfTheListedRuns) {
  // clang-format off
  const std::vector<ScanCase> cases = {
      {"no stones", {"....."}, 1, 1, BLACK, 0, 0, {}},
      {"every run blocked at both ends",
       {"####",
        "#XO",
        "#OO"},
       0, 0, BLACK, 0, 0, {}},
      {"five with room before it lists only that end", {".XXXXX."}, 1, 5, BLACK, 0, 11, {{1, 5, END}}},
      {"near end open, far end blocked after a gap: gap first",
       {".X.XXO"}, 1, 5, BLACK, 0, 7, {{3, 5, GAP}, {1, 5, END}}},
      // Two lone stones: every square that belongs to runs of both stands in the list once per run.
      {"lone stones keep shared squares as repeats",
       {".....",
        "....X",
        "..X..",
        "....."},
       3, 3, BLACK, 0, 4,
       {{4, 5, END}, {6, 5, END}, {5, 4, END}, {5, 6, END}, {4, 4, END}, {6, 6, END}, {6, 4, END}, {4, 6, END},
        {6, 4, END}, {8, 4, END}, {7, 3, END}, {7, 5, END}, {6, 3, END}, {8, 5, END}, {8, 3, END}, {6, 5, END}}},
      // An open three (8) at y = 3 and a three open at one end (7) at y = 9.
      {"offset 0 lists the best runs only",
       {"..XXX..", "", "", "", "", "", "OXXX..."}, 1, 3, BLACK, 0, 8, {{2, 3, END}, {6, 3, END}}},
      {"offset +1 lists the same",
       {"..XXX..", "", "", "", "", "", "OXXX..."}, 1, 3, BLACK, 1, 8, {{2, 3, END}, {6, 3, END}}},
      {"offset -1 adds the level below, stones in x order",
       {"..XXX..", "", "", "", "", "", "OXXX..."}, 1, 3, BLACK, -1, 8, {{5, 9, END}, {2, 3, END}, {6, 3, END}}},
      // A four open at one end (9) at y = 3 and an open three (8) at y = 9.
      {"a four: offset 0", {"OXXXX..", "", "", "", "", "", "..XXX.."}, 1, 3, BLACK, 0, 9, {{6, 3, END}}},
      {"a four: offset -1 adds the open three",
       {"OXXXX..", "", "", "", "", "", "..XXX.."}, 1, 3, BLACK, -1, 9, {{6, 3, END}, {2, 9, END}, {6, 9, END}}},
  };
  // clang-format on
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    ThreatList list;
    EXPECT_EQ(Scan(c.colour, DrawRows(c.rows, c.left, c.top), list, c.offset), c.severity);
    EXPECT_EQ(list, c.expected);
  }
}

// A Board without ResetBoard has no border ring, so the walk from (19,5) finds room past (20,5).
// That makes an open two, 2 × 2 + 1 + 1 = 6, with its far end at (21,5).
TEST(ThreatScan, WithoutTheBorderRingSquaresOutsideThePlayAreaCountAsRoom) {
  Board board;  // as before the first START: every cell EMPTY
  board.at(19, 5) = BLACK;
  board.at(20, 5) = BLACK;

  ThreatList list;
  EXPECT_EQ(Scan(BLACK, board, list), 6);
  EXPECT_EQ(list, (ThreatList{{18, 5, END}, {21, 5, END}}));
}

TEST(ThreatScan, StartsItsListAfreshAndListsNothingForSeverityOnly) {
  const Board board = DrawRows({"....OO.O."}, 1, 5);
  const ThreatList stale{{1, 1, END}, {2, 2, GAP}};

  ThreatList list = stale;
  // ThreatScan clears the list before filling it, unlike RecordThreatSquares, which appends: both
  // stale entries are gone.
  EXPECT_EQ(Scan(WHITE, board, list), 8);
  EXPECT_EQ(list, (ThreatList{{4, 5, END}, {9, 5, END}, {7, 5, GAP}}));

  list = stale;
  // severity_only 1 still returns the best value, 8, but leaves the list empty, with the stale
  // entries removed too.
  EXPECT_EQ(Scan(WHITE, board, list, 0, 1), 8);
  EXPECT_TRUE(list.empty());
}

TEST(ThreatScan, CountsEveryCallInMostInARowCount) {
  const Board board = DrawRows({"..XX.."}, 1, 5);
  Counters counters;
  ThreatList list;
  ThreatScan(BLACK, board, list, 0, 0, counters);
  ThreatScan(WHITE, board, list, 0, 0, counters);
  // MostInARowCount rises by one on each ThreatScan call, whatever the colour, offset or
  // severity_only, so three calls give 3 and the other counters stay at 0.
  ThreatScan(BLACK, board, list, 1, 1, counters);

  EXPECT_EQ(counters.MostInARowCount.load(), 3);
  EXPECT_EQ(counters.MinMaxCount.load(), 0);
  EXPECT_EQ(counters.DbgGen3Count.load(), 0);
  EXPECT_EQ(counters.DbgGen3_2Count.load(), 0);
}

// Random positions after START, from sparse to crowded, so that fives, blocked runs and the
// border all turn up.
TEST(ThreatScan, OnRandomPositionsListsOnlyEmptyPlaySquaresAndRatesTheBestRun) {
  // The fixed seed draws the same 1500 positions on every run, so a failure reported with its
  // position number can be repeated.
  std::mt19937 generator(20240611);
  std::uniform_int_distribution<int32_t> square(kPlayFirst, kPlayLast);
  std::uniform_int_distribution<int32_t> stones(0, 160);
  for (int position = 0; position < 1500; ++position) {
    Board board;
    ResetBoard(board);
    const int32_t placed = stones(generator);
    // Stones alternate BLACK and WHITE. A square drawn twice keeps the later stone, so a position
    // can hold fewer stones than placed.
    for (int32_t i = 0; i < placed; ++i) board.at(square(generator), square(generator)) = i % 2 == 0 ? BLACK : WHITE;

    for (const int32_t colour : {BLACK, WHITE}) {
      SCOPED_TRACE(::testing::Message() << "position " << position << (colour == BLACK ? " BLACK" : " WHITE"));
      // best starts at 0, which is also what ThreatScan must return for a colour without a scoring
      // run, including one with no stones.
      int32_t best = 0;
      for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
        for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
          if (board.at(x, y) != colour) continue;
          // This brute-force maximum over every own stone and all four directions is the value
          // ThreatScan's severity must equal.
          for (int32_t d = 0; d < 4; ++d) best = std::max(best, MeasureRun(board, colour, x, y, d).value);
        }
      }

      ThreatList list;
      const int32_t severity = Scan(colour, board, list);
      // ASSERT stops at the first failing position, so one failure does not repeat across the
      // remaining positions.
      ASSERT_EQ(severity, best);
      // A nonzero severity must list at least one square, and a severity of 0 must list none.
      ASSERT_EQ(list.empty(), severity == 0);
      for (const ThreatSquare& listed : list) {
        // With the border ring in place, every listed square must be an empty square inside the
        // play area.
        ASSERT_TRUE(InPlayArea(listed.x, listed.y)) << listed.x << "," << listed.y;
        ASSERT_EQ(board.at(listed.x, listed.y), EMPTY) << listed.x << "," << listed.y;
      }

      ThreatList above;
      // Offset +1 must give the same severity and exactly the same list as offset 0.
      ASSERT_EQ(Scan(colour, board, above, 1), severity);
      ASSERT_EQ(above, list);

      ThreatList none;
      // severity_only must keep the same severity while listing nothing.
      ASSERT_EQ(Scan(colour, board, none, 0, 1), severity);
      ASSERT_TRUE(none.empty());
    }
  }
}

}  // namespace
}  // namespace quintet::testing
