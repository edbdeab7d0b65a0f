/*
 * Checks the Referee, which takes moves alternately from Black, reports the result after each
 * Play, names the winning line and can take the last move back. Five or more of one colour in a
 * row wins, and a full board without one is a draw. Taking back the move that ended the game lets
 * it go on.
 */
#include "game/referee.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quintet {
namespace {

TEST(Referee, FiveOrMoreInARowWins) {
  struct RowCase {
    const char* what;
    std::vector<ProtocolSquare> black;  // the last one is played last
    GameResult result;
  };
  const RowCase cases[] = {
      {"five", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, GameResult::kBlackWins},
      {"six, the gap filled", {{0, 0}, {1, 0}, {2, 0}, {4, 0}, {5, 0}, {3, 0}}, GameResult::kBlackWins},
      {"four", {{0, 5}, {1, 6}, {2, 7}, {3, 8}}, GameResult::kGoesOn},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.what);
    Referee referee;
    for (size_t i = 0; i < c.black.size(); ++i) {
      const GameResult after = referee.Play(c.black[i]);
      // Only the last black stone may end the game; each one before it must leave the game going
      // on.
      EXPECT_EQ(after, i + 1 == c.black.size() ? c.result : GameResult::kGoesOn);
      // White's replies go to (0,12), (3,12), (6,12) and on, three apart, so white never builds a
      // line.
      if (i + 1 < c.black.size()) referee.Play({static_cast<int32_t>(3 * i), 12});  // white, spread out
    }
  }
}

TEST(Referee, AFullBoardWithoutFiveIsADrawAndEndsTheGame) {
  // Pairs of equal stones along each row, shifted by one pair from row to row: no line longer than two.
  std::vector<ProtocolSquare> black;
  std::vector<ProtocolSquare> white;
  for (int32_t y = 0; y < 20; ++y) {
    // (x / 2 + y) % 2 gives each colour 200 squares, so white's 200th move, the 400th stone, is
    // the one that fills the board.
    for (int32_t x = 0; x < 20; ++x) ((x / 2 + y) % 2 == 0 ? black : white).push_back({x, y});
  }
  Referee referee;
  for (size_t i = 0; i < black.size(); ++i) {
    ASSERT_EQ(referee.Play(black[i]), GameResult::kGoesOn);
    const GameResult after = referee.Play(white[i]);
    ASSERT_EQ(after, i + 1 == white.size() ? GameResult::kDraw : GameResult::kGoesOn);
  }
  EXPECT_TRUE(referee.WinningLine().empty());
  // Taking back white's last stone empties a square, so the game goes on again with White to move.
  EXPECT_TRUE(referee.TakeBack());
  EXPECT_EQ(referee.Result(), GameResult::kGoesOn);
  EXPECT_EQ(referee.ToMove(), WHITE);
}

TEST(Referee, NamesTheWinningLineThroughTheLastMoveFromEndToEnd) {
  struct LineCase {
    std::string name;
    std::vector<ProtocolSquare> black;  // white answers each on row 19, one square apart
    std::vector<ProtocolSquare> line;
  };
  // clang-format off
  const std::vector<LineCase> cases = {
      {"a row closed in its middle", {{3, 4}, {4, 4}, {6, 4}, {7, 4}, {5, 4}},
       {{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}}},
      {"six on a diagonal, against the board's edge", {{0, 5}, {1, 4}, {2, 3}, {4, 1}, {5, 0}, {3, 2}},
       {{5, 0}, {4, 1}, {3, 2}, {2, 3}, {1, 4}, {0, 5}}},
      {"the longer of two lines through the last move", {{8, 9}, {8, 10}, {8, 11}, {9, 8}, {10, 8}, {11, 8},
       {12, 8}, {8, 8}}, {{8, 8}, {9, 8}, {10, 8}, {11, 8}, {12, 8}}},
  };
  // clang-format on
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Referee referee;
    for (size_t i = 0; i < c.black.size(); ++i) {
      EXPECT_TRUE(referee.WinningLine().empty());
      referee.Play(c.black[i]);
      // White's answers land on (0,19), (2,19), (4,19) and on, never two side by side.
      if (i + 1 < c.black.size()) referee.Play({static_cast<int32_t>(2 * i), 19});
    }
    EXPECT_EQ(referee.Result(), GameResult::kBlackWins);
    // In the third case, (8,8) closes a column of four and a row of five; only the row is named.
    EXPECT_EQ(referee.WinningLine(), c.line);
    // Taking back the winning move clears the named line.
    EXPECT_TRUE(referee.TakeBack());
    EXPECT_TRUE(referee.WinningLine().empty());
  }
}

}  // namespace
}  // namespace quintet
