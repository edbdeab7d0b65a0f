/*
 * Checks ImmediateOutcome, which decides a position only by fives: a five already on the board, or
 * five squares that cannot all be stopped. An Outcome's middle number is 0 for a standing five and
 * 1 for a win by the next stone. CountedFromBefore adds one when the winner is the side that
 * moved. The FiveSquares cases pin which empty squares count and how the count is capped.
 */
#include "board/outcome.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string_view>

#include "board/five_in_row.h"
#include "support/test_support.h"

namespace quintet {
namespace {

using testing::DrawBoard;

struct OutcomeCase {
  const char* name;
  std::initializer_list<std::string_view> rows;  // drawn from (1, 1)
  int32_t side_to_move;
  std::optional<Outcome> expected;
};

TEST(ImmediateOutcome, OnlyFivesAndUnstoppableFiveSquaresDecide) {
  const OutcomeCase cases[] = {
      {"quiet", {".XXX.", ".OO..", "....."}, WHITE, std::nullopt},
      {"an open three is only an evaluation", {"..XXX..", "OO....."}, WHITE, std::nullopt},
      {"a five stands", {"XXXXX", "OOOO."}, WHITE, Outcome{BLACK, 0, OutcomeBy::kFive}},
      {"six in a row stands too", {"XXXXXX", "OOOO.."}, WHITE, Outcome{BLACK, 0, OutcomeBy::kFive}},
      {"the side to move has a five square", {"XXXX.", "OOO.."}, BLACK, Outcome{BLACK, 1, OutcomeBy::kFive}},
      {"a five square through a gap", {"XX.XX", "OOO.."}, BLACK, Outcome{BLACK, 1, OutcomeBy::kFive}},
      {"a square that makes six counts", {"XXX.XX", "OOO..."}, BLACK, Outcome{BLACK, 1, OutcomeBy::kFive}},
      {"one five square of the other side is blocked", {"XXXX.", "OOO.."}, WHITE, std::nullopt},
      {"an open four of the other side", {".XXXX.", "OOO..."}, WHITE, Outcome{BLACK, 1, OutcomeBy::kFive}},
      {"two fours of the other side", {"XXXX.", "OOO..", "XXXX."}, WHITE, Outcome{BLACK, 1, OutcomeBy::kFive}},
      {"the side to move wins first", {".XXXX.", "OOOO.."}, WHITE, Outcome{WHITE, 1, OutcomeBy::kFive}},
      {"a four against the edge has one square", {"XXXX.", "OOO..", "....."}, WHITE, std::nullopt},
      {"a four closed by a stone", {"OXXXX.", ".OOO.."}, WHITE, std::nullopt},
  };
  // The side to move wins with any five square of its own, and it wins first, ahead of the other
  // side's open four. The other side wins only with two or more five squares, since one is
  // blocked. In .XXXX. Black has squares at x 1 and 6, so White to move, holding no square, loses
  // in 1.
  for (const OutcomeCase& c : cases) {
    const Board board = DrawBoard(c.rows);
    EXPECT_EQ(ImmediateOutcome(board, c.side_to_move), c.expected) << c.name;
  }
}

TEST(ImmediateOutcome, CountedFromBeforeAddsTheMoversStone) {
  // Counted from before Black's move, Black's win in 1 becomes 2 and White's win stays 1; no
  // outcome stays none.
  EXPECT_EQ(CountedFromBefore(Outcome{BLACK, 1, OutcomeBy::kFive}, BLACK), (Outcome{BLACK, 2, OutcomeBy::kFive}));
  EXPECT_EQ(CountedFromBefore(Outcome{WHITE, 1, OutcomeBy::kFive}, BLACK), (Outcome{WHITE, 1, OutcomeBy::kFive}));
  EXPECT_EQ(CountedFromBefore(std::nullopt, BLACK), std::nullopt);
}

TEST(FiveSquares, AreEmptySquaresOfThePlayAreaOnly) {
  // In XXXX.X the gap at x 5 would make six and still counts as a five square, while x 0 is the
  // ring and never counts.
  const Board board = DrawBoard({"XXXX.X"});
  EXPECT_TRUE(IsFiveSquare(board, BLACK, 5, 1));
  EXPECT_FALSE(IsFiveSquare(board, BLACK, 4, 1));  // a stone
  EXPECT_FALSE(IsFiveSquare(board, WHITE, 5, 1));  // the other colour
  EXPECT_FALSE(IsFiveSquare(board, BLACK, 0, 1));  // the border
  EXPECT_EQ(CountFiveSquares(board, BLACK, 5), 1);
  // The limit caps the count: .XXXX. has squares at x 1 and 6, so a limit of 1 stops at 1 and a
  // limit of 5 finds both.
  EXPECT_EQ(CountFiveSquares(DrawBoard({".XXXX."}), BLACK, 1), 1);  // stops at the limit
  EXPECT_EQ(CountFiveSquares(DrawBoard({".XXXX."}), BLACK, 5), 2);
}

}  // namespace
}  // namespace quintet
