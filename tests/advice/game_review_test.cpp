#include "advice/game_review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advice/advice_json.h"
#include "support/test_support.h"

namespace quintet {
namespace {

using testing::GameNamed;

TEST(GameReview, StepsPositionByPositionAndSummarises) {
  // White leaves Black's open three at move 6, and Black wins with an open four.
  const std::vector<ProtocolSquare> moves = GameNamed("h8 a1 i8 t1 j8 a20 k8 t20 l8");
  GameReview review(moves);
  EXPECT_EQ(review.Steps(), moves.size());  // the game is over after the last move: no position after it
  size_t steps = 0;
  while (!review.Done()) {
    review.Step();
    ++steps;
    EXPECT_EQ(review.StepsDone(), steps);
    EXPECT_EQ(review.Result().moves.size(), steps);
  }
  const GameReviewResult result = review.Result();
  EXPECT_EQ(result.summary.result, GameResult::kBlackWins);
  EXPECT_EQ(result.summary.white.number, std::optional<size_t>(6));
  EXPECT_EQ(result.summary.white.reason, "open-three-not-blocked");
  EXPECT_EQ(result.moves.back().score_after, std::optional<int32_t>(5));  // Black's five, from Black's side
  // After Black's open four (move 7) White's rule blocks one end without a search: no score. After move 8
  // Black's rule completes five: +5 from Black's side.
  EXPECT_EQ(result.moves[6].score_after, std::nullopt);
  EXPECT_EQ(result.moves[7].score_after, std::optional<int32_t>(5));
  int32_t counted = 0;
  for (const int32_t count : result.summary.counts) counted += count;
  EXPECT_EQ(counted, 9);
  EXPECT_EQ(result.summary.counts[static_cast<size_t>(Verdict::kOpenThreeNotBlocked)], 1);
}

TEST(GameReview, AnUnfinishedGameHasItsLastPositionDecidedAndTwoRunsAgree) {
  const std::vector<ProtocolSquare> moves = GameNamed("j11 k10 k11 l9 l11 c18");
  GameReview review(moves);
  EXPECT_EQ(review.Steps(), moves.size() + 1);
  const std::string first = ReviewJson(ReviewGame(moves));
  EXPECT_EQ(ReviewJson(ReviewGame(moves)), first);
  const GameReviewResult result = ReviewGame(moves);
  EXPECT_TRUE(result.moves.back().score_after.has_value());  // from the search after move 6
  EXPECT_EQ(result.summary.result, GameResult::kGoesOn);
}

}  // namespace
}  // namespace quintet
