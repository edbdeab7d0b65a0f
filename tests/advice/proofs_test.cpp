#include "advice/proofs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/colours.h"
#include "support/test_support.h"

namespace quintet {
namespace {

using testing::GameNamed;

// Black's open three h8-j8 with White to move.
constexpr const char* kOpenThree = "h8 a1 i8 t1 j8";

// What a save claims: a finished search says none exists, one that ran out only that none was found.
TEST(Prover, SaysHowFarTheSearchBehindASaveWent) {
  const Board board = BoardOfMoves(GameNamed(kOpenThree), 5);
  struct Case {
    const char* move;
    ProofBudget budget;
    bool saves;
    Claim claim;
  };
  const Case cases[] = {
      {"g8", {20'000, 20'000}, true, Claim::kSearchedToEnd},
      {"g8", {1, 1}, true, Claim::kWithinBudget},
      {"a20", {20'000, 20'000}, false, Claim::kSearchedToEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.move) + " with " + std::to_string(c.budget.threat_nodes) + " nodes");
    Prover prover(c.budget);
    const SaveCheck check = prover.Saves(board, WHITE, GameNamed(c.move).front());
    EXPECT_EQ(check.saves, c.saves);
    if (c.saves) {
      EXPECT_EQ(check.AsClaim(), c.claim);
    }
  }
  Prover starved({1, 1});
  EXPECT_EQ(starved.Search(BoardOfMoves(GameNamed("h8 a1 i8 t1"), 4), BLACK).AsClaim(), Claim::kWithinBudget);
  Prover prover;
  EXPECT_EQ(prover.Search(board, BLACK).AsClaim(), Claim::kProven);
}

// "Already lost" only where the rules show the moves not tried lose too: two five squares against the side to
// move; a four-three coming, with every move tried losing, is only "no defence found".
TEST(Prover, TellsAPositionLostByTheRulesFromOneWithNoDefenceFound) {
  Prover prover;
  const Defence open_four = prover.FindDefence(BoardOfMoves(GameNamed("h8 a1 i8 t1 j8 a20 k8"), 7), WHITE);
  EXPECT_TRUE(open_four.ProvenLost());
  const Defence four_three = prover.FindDefence(BoardOfMoves(GameNamed("h8 g8 i8 a1 j8 t1 k10 a20 k9"), 9), WHITE);
  EXPECT_TRUE(four_three.Lost());
  EXPECT_FALSE(four_three.ProvenLost());
  EXPECT_GT(four_three.tried, 1);
}

TEST(ForcedWinWords, NamesEveryMoveOfTheWin) {
  ProvenWin win;
  win.winner = BLACK;
  win.line = GameNamed("j8 j11 l10 i7 m10");
  win.winner_stones = 3;
  EXPECT_EQ(ForcedWinWords(win), "Black wins by force: j8, then l10 after White's j11, then m10 after White's i7");
  win.winner = WHITE;
  win.line = GameNamed("g8");
  EXPECT_EQ(ForcedWinWords(win), "White wins by force: g8");
}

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
