/*
 * Tests FindGap and RecordThreatSquares on boards drawn from text rows. A run is walked from its
 * first stone (x, y) as P(0), P(1), … in one of four directions: 0 adds 1 to x, 1 adds 1 to y, 2
 * adds 1 to both, and 3 goes toward smaller x and larger y. FindGap gives the run's farthest empty
 * square before P(length) as an offset from length. RecordThreatSquares appends the near end
 * P(-1), a far end and that gap to a caller's list, as chosen by kind, and returns the list's new
 * size.
 */
#include "threats/threat_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "threats/threat_test_support.h"

namespace quintet::testing {
namespace {

TEST(ThreatRecorder, WorkedExampleListsBothEndsThenTheGap) {
  // x:                       123456789
  const Board board = DrawRows({"....XX.X."}, 1, 7);

  EXPECT_EQ(FindGap(board, 5, 7, 0, 3), -1);  // the gap square is P(3 - 1) = (7,7)
  ThreatList list;
  // With a gap the far end moves one step further, to P(4) = (9,7), because P(3) = (8,7) is the
  // stone past the gap. Kind 3 appends the near end, the far end and then the gap, so the call
  // returns 3.
  EXPECT_EQ(RecordThreatSquares(board, 5, 7, 0, 3, 3, list), 3);
  EXPECT_EQ(list, (ThreatList{{4, 7, END}, {9, 7, END}, {7, 7, GAP}}));
}

// gap is 0 when P(1)..P(length−1) hold no empty square, and otherwise k − length for the farthest
// empty P(k); for example P(1) with length 3 gives −2.
struct GapCase {
  const char* name;
  std::vector<std::string> rows;  // drawn from (1,1)
  int32_t x, y, direction, length;
  int32_t gap;
};

TEST(ThreatRecorder, FindGapNamesTheLastEmptySquareOfTheRun) {
  // clang-format off
  const std::vector<GapCase> cases = {
      {"lone stone", {"X...."}, 1, 1, 0, 1, 0},
      {"stones in a row", {"XXX.."}, 1, 1, 0, 3, 0},
      {"gap at P(1)", {"X.XX."}, 1, 1, 0, 3, -2},
      {"gap at P(2)", {"XX.X."}, 1, 1, 0, 3, -1},
      {"two empties: the farther one", {"X..XX"}, 1, 1, 0, 3, -1},
      {"squares from P(length) on are not looked at", {"XX.X."}, 1, 1, 0, 2, 0},
      {"along y", {"X", ".", "X"}, 1, 1, 1, 2, -1},
      {"direction 3 steps toward smaller x",
       {"   X",
        "  . ",
        " X  "},
       4, 1, 3, 2, -1},
  };
  // clang-format on
  for (const GapCase& c : cases) {
    // Every case shares the one EXPECT line below, so the trace is what tells a failing case by
    // its name.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindGap(DrawRows(c.rows, 1, 1), c.x, c.y, c.direction, c.length), c.gap);
  }
}

// left and top place the first drawn row. kind 1 appends the near end, 2 the far end and 3 both,
// while 0, 4 and −1 append nothing, as the last rows show.
struct RecordCase {
  const char* name;
  std::vector<std::string> rows;
  int32_t left, top;
  int32_t x, y, direction, length, kind;
  ThreatList expected;
};

// With a gap the order depends on kind: kind 1 puts the gap before the near end, kind 2 puts the
// far end before the gap, and kind 3 gives near, far, gap. The far end past a gap is P(length +
// 1), and it is skipped when it holds a stone or the border. So '.XX.X#' drawn from x = 16 lists
// only (16,5) and the gap (19,5).
TEST(ThreatRecorder, AppendsTheOpenEndsAndTheGapInTheirOrder) {
  // Most runs lie on the line y = 5, drawn from x = 1.
  // clang-format off
  const std::vector<RecordCase> cases = {
      {"no gap, near end", {"..XX..."}, 1, 5, 3, 5, 0, 2, 1, {{2, 5, END}}},
      {"no gap, far end", {"..XX..."}, 1, 5, 3, 5, 0, 2, 2, {{5, 5, END}}},
      {"no gap, both ends: near first", {"..XX..."}, 1, 5, 3, 5, 0, 2, 3, {{2, 5, END}, {5, 5, END}}},
      {"a lone stone has no gap", {"..X.."}, 1, 5, 3, 5, 0, 1, 3, {{2, 5, END}, {4, 5, END}}},
      {"gap, near end: the gap comes first", {".XX.X.."}, 1, 5, 2, 5, 0, 3, 1, {{4, 5, GAP}, {1, 5, END}}},
      {"gap, far end beyond it", {".XX.X.."}, 1, 5, 2, 5, 0, 3, 2, {{6, 5, END}, {4, 5, GAP}}},
      {"gap, both ends: the gap comes last",
       {".XX.X.."}, 1, 5, 2, 5, 0, 3, 3, {{1, 5, END}, {6, 5, END}, {4, 5, GAP}}},
      {"gap, far end holds a stone: only the gap", {".XX.XO."}, 1, 5, 2, 5, 0, 3, 2, {{4, 5, GAP}}},
      {"gap, far end holds a stone, both ends", {".XX.XX."}, 1, 5, 2, 5, 0, 3, 3, {{1, 5, END}, {4, 5, GAP}}},
      {"gap, far end on the border", {".XX.X#"}, 16, 5, 17, 5, 0, 3, 3, {{16, 5, END}, {19, 5, GAP}}},
      {"two empties inside: the farther is the gap", {".X..XX."}, 1, 5, 2, 5, 0, 3, 3, {{1, 5, END}, {4, 5, GAP}}},
      {"along y with a gap",
       {".",
        "X",
        ".",
        "X",
        "."},
       5, 3, 5, 4, 1, 2, 3, {{5, 3, END}, {5, 7, END}, {5, 5, GAP}}},
      {"direction 2 without a gap",
       {".  ",
        " X ",
        "  X",
        "   ."},
       2, 2, 3, 3, 2, 2, 3, {{2, 2, END}, {5, 5, END}}},
      // Direction 3: N = (x+1, y-1), F = (x-L, y+L), F' = (x-L-1, y+L+1), G = (x-L-g, y+L+g).
      {"direction 3 without a gap",
       {"     .",
        "    X ",
        "   X  ",
        "  .   ",
        " X    ",
        ".     "},
       6, 4, 10, 5, 3, 2, 3, {{11, 4, END}, {8, 7, END}}},
      {"direction 3 with a gap",
       {"     .",
        "    X ",
        "   X  ",
        "  .   ",
        " X    ",
        ".     "},
       6, 4, 10, 5, 3, 3, 3, {{11, 4, END}, {6, 9, END}, {8, 7, GAP}}},
      {"kind 0 appends nothing", {".XX.X.."}, 1, 5, 2, 5, 0, 3, 0, {}},
      {"kind 4 appends nothing", {".XX.X.."}, 1, 5, 2, 5, 0, 3, 4, {}},
      {"kind -1 appends nothing", {".XX.X.."}, 1, 5, 2, 5, 0, 3, -1, {}},
      {"direction 4 appends nothing", {".XX.X.."}, 1, 5, 2, 5, 4, 3, 3, {}},
      {"direction -1 appends nothing", {".XX.X.."}, 1, 5, 2, 5, -1, 3, 3, {}},
  };
  // clang-format on
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    ThreatList list;
    // Comparing the return value with the expected size works only because each case starts from
    // an empty list; the value is the list's size, not the count appended.
    const int32_t last =
        RecordThreatSquares(DrawRows(c.rows, c.left, c.top), c.x, c.y, c.direction, c.length, c.kind, list);
    EXPECT_EQ(list, c.expected);
    EXPECT_EQ(last, static_cast<int32_t>(c.expected.size()));
  }
}

TEST(ThreatRecorder, AppendsAfterTheEntriesAlreadyListedAndKeepsRepeats) {
  const Board board = DrawRows({"..XX.X.."}, 1, 5);
  // The marks are set on the entry already listed so that the final comparison can show that
  // appending left it unchanged.
  ThreatSquare marked{9, 9, GAP};
  marked.repeated = 1;
  marked.contested = 1;
  marked.neighbours = 3;
  ThreatList list{marked};

  // The run (3,5)–(4,5) has no empty square inside, so its ends (2,5) and (5,5) follow the marked
  // entry and the size becomes 3.
  EXPECT_EQ(RecordThreatSquares(board, 3, 5, 0, 2, 3, list), 3);
  EXPECT_EQ(RecordThreatSquares(board, 6, 5, 0, 1, 1, list), 4);  // its near end (5,5) is listed again
  // Kind 0 appends nothing but still returns the list's current size, 4.
  EXPECT_EQ(RecordThreatSquares(board, 6, 5, 0, 1, 0, list), 4);

  // Appended records carry no marks; the entry that was there stays as it was.
  EXPECT_EQ(list, (ThreatList{marked, {2, 5, END}, {5, 5, END}, {5, 5, END}}));
}

}  // namespace
}  // namespace quintet::testing
