#include "advice/game_review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advice/advice_json.h"
#include "advice/review_text.h"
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

const char* const kSixtyMoveGame =
    "j10 k12 k11 l9 k9 i8 l12 i9 j9 i11 m13 n14 i10 k7 j8 j11 j7 j6 k10 l10 h10 g10 h11 k8 g12 f13 h9 h12 h8 h7 l8 "
    "l15 m7 n6 i7 g5 m11 m10 n11 l11 j13 n9 o8 n10 n8 o10 p10 o9 m8 p8 m9 q7 r6 m5 o7 p6 o11 n12 p11 q11";

// The first 20 moves of a 60-move game: White's k7 (move 14) lets Black win by threats where k8 would not,
// Black's j8 and its four j7 keep that win, and k10 (move 19) lets it go.
TEST(GameReview, JudgesARealGameByProofs) {
  std::vector<ProtocolSquare> moves = GameNamed(kSixtyMoveGame);
  moves.resize(20);
  const GameReviewResult result = ReviewGame(moves);
  struct Row {
    size_t number;
    Verdict verdict;
    const char* line;  // the proven line the move's verdict or note speaks of
  };
  const Row rows[] = {
      {14, Verdict::kLossAllowed, "j8 j11 l10 i7 k10 h10 m10"},
      {15, Verdict::kEngineDiffers, "j8 j11 l10 i7 k10 h10 m10"},  // j8 keeps the win: the line goes on
      {17, Verdict::kEngineAgrees, "j7 j6 l10 i7 k10 h10 m10"},
      {19, Verdict::kWinMissed, "l10 i7 k10 h10 m10"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.number);
    const MoveReview& move = result.moves[row.number - 1];
    EXPECT_EQ(VerdictName(move.verdict), VerdictName(row.verdict)) << move.note;
    std::string line;
    for (const ProtocolSquare& square : move.line) {
      if (!line.empty()) line += ' ';
      line += SquareName(square);
    }
    EXPECT_EQ(line, row.line);
  }
  EXPECT_EQ(SquareName(*result.moves[13].saving_move), "k8");
  EXPECT_EQ(result.moves[14].outcome_after, (Outcome{BLACK, 3, OutcomeBy::kProof}));
  EXPECT_EQ(result.moves[18].engine_outcome, (Outcome{BLACK, 3, OutcomeBy::kProof}));
  EXPECT_TRUE(result.moves[15].already_lost);  // White's j11 stood in a lost position: no mistake of its own
  EXPECT_EQ(result.summary.white.number, std::optional<size_t>(14));
  EXPECT_EQ(result.summary.white.reason, "loss-allowed");
  EXPECT_EQ(result.summary.black.number, std::optional<size_t>(19));
  EXPECT_EQ(result.summary.black.reason, "win-missed");
  EXPECT_EQ(result.summary.counts[static_cast<size_t>(Verdict::kWinMissed)], 1);
}

// Turning points: the side that won has none, though its missed win is counted; a side lost before any
// mistake of its own has none either, and the summary says from which move it was lost.
TEST(GameReview, TurningPointsLeaveOutTheWinnerAndPositionsAlreadyLost) {
  const GameReviewResult won = ReviewGame(GameNamed("h8 a1 i8 t1 j8 a20 c15 t20 k8 b1 l8"));
  EXPECT_EQ(won.summary.result, GameResult::kBlackWins);
  EXPECT_EQ(VerdictName(won.moves[6].verdict), "win-missed");
  EXPECT_EQ(won.summary.counts[static_cast<size_t>(Verdict::kWinMissed)], 1);
  EXPECT_EQ(won.summary.black.number, std::nullopt);
  EXPECT_EQ(won.summary.white.number, std::optional<size_t>(6));

  // Record A: from move 12 White is lost to Black's four-three k10; at move 22 its four f4 would only force
  // g4, and Black would still have k17. No move is named as a fix.
  const GameReviewResult record_a =
      ReviewGame(GameNamed("b4 c4 h10 g10 i10 d4 j10 g17 k9 e4 k8 s20 h17 a1 i17 t1 j17 q2 k16 t11 k15 k10"));
  const MoveReview& last = record_a.moves.back();
  EXPECT_EQ(VerdictName(last.verdict), "engine-differs");
  EXPECT_TRUE(last.already_lost);
  EXPECT_EQ(last.saving_move, std::nullopt);
  EXPECT_NE(last.note.find("the position was already lost: Black wins by force in 3: k17"), std::string::npos)
      << last.note;
  EXPECT_EQ(last.note.find("would have"), std::string::npos) << last.note;
  EXPECT_EQ(record_a.summary.white.number, std::nullopt);
  EXPECT_EQ(record_a.summary.white.lost_from, std::optional<size_t>(12));
  EXPECT_EQ(record_a.summary.black.number, std::optional<size_t>(13));
  EXPECT_EQ(record_a.summary.black.reason, "win-missed");
  EXPECT_NE(ReviewText(record_a).find("White's turning point: none; already lost at move 12, before a mistake of its "
                                      "own\n"),
            std::string::npos);
}

}  // namespace
}  // namespace quintet
