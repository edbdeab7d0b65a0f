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
  // White's j11 stood where no defence was found: no mistake of its own, though the rules do not show it lost.
  EXPECT_TRUE(result.moves[15].no_defence_found);
  EXPECT_FALSE(result.moves[15].already_lost);
  EXPECT_TRUE(result.moves[17].already_lost);  // j6 blocks Black's four: the only move, and it loses
  // White's k7 let Black win and Black's k10 gave the win back: nothing was decided for good.
  EXPECT_EQ(result.summary.white.number, std::nullopt);
  EXPECT_EQ(result.summary.black.number, std::nullopt);
  EXPECT_FALSE(result.summary.white.no_decisive_move);
  EXPECT_EQ(result.summary.counts[static_cast<size_t>(Verdict::kWinMissed)], 1);
}

// Turning points: a side's last move that turned a position it held into one lost for good. The side that won
// has none, though its missed win is counted; a side lost with no such move gets "no decisive move found", and
// "before a mistake of its own" only when the rules show it lost from its first move.
TEST(GameReview, TurningPointsAreWhereTheGameWasDecided) {
  struct Case {
    const char* what;
    const char* moves;
    size_t opening_moves;
    const char* black;  // the summary's words
    const char* white;
  };
  const Case cases[] = {
      // White leaves Black's open three at move 6, Black plays away from it at 7, and White leaves it again.
      {"a game that swung twice", "h8 a1 i8 t1 j8 a20 c15 t20 k8 b1 l8", 0, "none", "move 8 (open-three-not-blocked)"},
      // The same game stopped after Black's c15: White, to move, can still block the three, so nothing is decided.
      {"a game that stops where the loser could still defend", "h8 a1 i8 t1 j8 a20 c15", 0, "none", "none"},
      // Black's four is blocked at g15, which gives White two open threes; g10 would have blocked the first.
      {"a four whose block wins", "c15 h10 d15 i10 e15 b15 a1 g13 t1 g14 t20 j10 f15", 0, "move 13 (loss-allowed)",
       "none"},
      // Record A: from move 12 no defence was found against Black's four-three k10, but no move of White's is
      // shown to have lost a position it held (its move 10 left no win the solver proves).
      {"record A", "b4 c4 h10 g10 i10 d4 j10 g17 k9 e4 k8 s20 h17 a1 i17 t1 j17 q2 k16 t11 k15 k10", 0, "none",
       "no decisive move found; lost by move 12 at the latest"},
      // The opening leaves Black an open four: White is lost before it plays.
      {"an opening lost by force", "h8 a1 i8 t1 j8 a20 k8 b1 l8", 7, "none",
       "no decisive move found; lost by move 8 at the latest, its first, before a mistake of its own"},
  };
  std::vector<GameReviewResult> reviews;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GameReviewResult& review = reviews.emplace_back(ReviewGame(GameNamed(c.moves), {}, nullptr, c.opening_moves));
    EXPECT_EQ(TurningPointText(review.summary.black), c.black);
    EXPECT_EQ(TurningPointText(review.summary.white), c.white);
    const std::string text = ReviewText(review);
    EXPECT_NE(text.find("White's turning point: " + std::string(c.white) + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Read from the review's proofs"), std::string::npos);
  }

  // In record A White's four f4 at move 22 would only force g4, and Black would still have k17: no move is
  // named as a fix.
  const MoveReview& last = reviews[3].moves.back();
  EXPECT_EQ(VerdictName(last.verdict), "engine-differs");
  EXPECT_TRUE(last.no_defence_found);
  EXPECT_EQ(last.saving_move, std::nullopt);
  EXPECT_NE(last.note.find("no defence found among the 8 moves tried: Black wins by force in 3: k17"),
            std::string::npos)
      << last.note;
  EXPECT_EQ(last.note.find("would have"), std::string::npos) << last.note;
  EXPECT_EQ(VerdictName(reviews[0].moves[6].verdict), "win-missed");
  EXPECT_EQ(VerdictName(reviews[1].moves[5].verdict), "open-three-not-blocked");
  EXPECT_EQ(reviews[0].summary.counts[static_cast<size_t>(Verdict::kWinMissed)], 1);
}

}  // namespace
}  // namespace quintet
