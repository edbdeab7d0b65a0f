#include "advice/proofs.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/test_support.h"

namespace quintet {
namespace {

// The Prover keeps a few answers by a key of the position; an answer kept under a key that another
// position shares (a collision, planted) is never given for that other position.
TEST(Prover, AKeptAnswerIsGivenOnlyForItsOwnPosition) {
  // Black's three-three at f11 wins by threats; a lone stone gives Black nothing.
  const Board won = testing::DrawBoard({"", "", "", "", "", "", "", ".....X....", ".....X....", "...XX....."});
  const Board not_won = testing::DrawBoard({"", "", "", "", "", "", "", ".....X...."});
  Prover prover;
  const std::optional<ProvenWin> win = prover.Win(won, BLACK);
  ASSERT_TRUE(win.has_value());
  EXPECT_FALSE(prover.Win(not_won, BLACK).has_value());

  Prover planted;
  planted.KeepAnswerForTest(Prover::PositionKey(not_won, BLACK), won, BLACK, win);
  EXPECT_FALSE(planted.Win(not_won, BLACK).has_value());
  // The answer kept for its own position and key is still given, without solving.
  const int64_t spent = planted.NodesSpent();
  planted.KeepAnswerForTest(Prover::PositionKey(won, BLACK), won, BLACK, win);
  const std::optional<ProvenWin> kept = planted.Win(won, BLACK);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->line, win->line);
  EXPECT_EQ(planted.NodesSpent(), spent);
}

}  // namespace
}  // namespace quintet
