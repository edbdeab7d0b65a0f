#include "advice/review_verdicts.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace quintet {
namespace {

using testing::GameNamed;

struct VerdictCase {
  const char* what;
  const char* moves;  // black first; the last move is the one judged
  Verdict verdict;
  const char* note;
};

/// Judges each case's last move against the engine's advice before it.
void ExpectVerdicts(std::span<const VerdictCase> cases) {
  Advisor advisor;
  for (const VerdictCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ProtocolSquare> moves = GameNamed(c.moves);
    const size_t last = moves.size() - 1;
    const MoveReview review = JudgeMove(moves, last, advisor.Advise(moves, last));
    EXPECT_EQ(VerdictName(review.verdict), VerdictName(c.verdict));
    EXPECT_EQ(review.note, c.note);
    EXPECT_EQ(review.number, moves.size());
  }
}

TEST(JudgeMove, GivesEachVerdictOnAGameOfItsOwn) {
  // White's stones in the corners and on the edges stay far apart and make nothing.
  const VerdictCase cases[] = {
      {"Black plays away from its open four", "h8 a1 i8 t1 j8 a20 k8 t20 c15", Verdict::kFiveMissed,
       "Black could complete five at g8, l8"},
      {"White leaves Black's four", "h8 g8 i8 a1 j8 t1 k8 a20", Verdict::kFourNotBlocked,
       "Black's four at h8\u2013k8 (five at l8) was not blocked"},
      {"White leaves Black's open three", "h8 a1 i8 t1 j8 a20", Verdict::kOpenThreeNotBlocked,
       "Black's open three at h8\u2013j8 was not blocked; Black wins by force in 2: g8 (f8) k8"},
      {"Black plays away from the open four its open three makes", "h8 a1 i8 t1 j8 a20 c15", Verdict::kWinMissed,
       "Black had a win by force in 2: g8 (f8) k8; c15 keeps no proven win"},
      // The search after l12 ran out of nodes: the note says how far it looked, and no more.
      {"White lets Black win by threats, where l12 may save", "h8 g8 i8 a1 j8 t1 k11 a20", Verdict::kLossAllowed,
       "Black wins by force in 6: k8 (l8) k9 (k12) k7 (k10) i9 (h10) j10 (g7) l12; after l12 the review found no "
       "forced win for Black (within 40,000 nodes)"},
      // Black's four-three at k8 was coming whatever White did: no move tried would have stopped it, though the
      // rules do not show that every other move loses.
      {"White, with no defence against Black's four-three at k8, leaves it", "h8 g8 i8 a1 j8 t1 k10 a20 k9 t20",
       Verdict::kEngineDiffers,
       "the engine plays k7 (evaluations: k7 -1); no defence found among the 6 moves tried: Black wins by force in "
       "3: k8 (l8) k7 (k11) k6"},
      // Black's four forces White's answer at g15, so White's four-three at k8 waits a move; Black had no defence.
      {"Black makes a four while White holds a four-three at k8", "g8 h8 c15 i8 d15 j8 e15 k9 a1 k10 t20 b15 f15",
       Verdict::kEngineDiffers,
       "the engine plays k8 (evaluations: k8 0, this move -2); no defence found among the 7 moves tried: after the "
       "block at g15, White wins by force in 3: k8 (l8) k7 (k11) k6 (no defence found among the 5 moves tried)"},
      // Black's four c15-f15 is blocked at g15, which makes White a second open three beside h10-j10.
      {"Black makes a four instead of blocking White's open three, and the block wins",
       "c15 h10 d15 i10 e15 b15 a1 g13 t1 g14 t20 j10 f15", Verdict::kLossAllowed,
       "White wins by force in 3: g15 (g16) g10 (f10) k10; after g10 the review found no forced win for White (within "
       "40,000 nodes)"},
      {"White blocks the four where the engine does", "h8 g8 i8 a1 j8 t1 k8 l8", Verdict::kEngineAgrees,
       "the engine's move"},
      {"Black completes five where the engine completes the other end", "h8 a1 i8 t1 j8 a20 k8 t20 l8",
       Verdict::kEngineAgrees, "wins"},
      // With two five squares against it, the rules show every move loses.
      {"White blocks the other end of Black's open four", "h8 a1 i8 t1 j8 a20 k8 l8", Verdict::kEngineAgrees,
       "blocks as the engine does; the position was already lost: Black wins by force in 1: g8"},
      {"Black opens away from the centre", "j11", Verdict::kEngineDiffers, "the engine plays k10"},
  };
  ExpectVerdicts(cases);
}

// The shape verdicts stand only on a proven loss: with no nodes the solver cannot prove the win of the
// four-three that White leaves, and the move is then no mistake of the review's.
TEST(JudgeMove, GivesAShapeVerdictOnlyWhereTheSolverConfirmsTheLoss) {
  const std::vector<ProtocolSquare> moves = GameNamed("h8 g8 i8 a1 j8 t1 k10 a20 k9 t20");
  AdviceSettings no_proofs;
  no_proofs.proofs = {0, 0};
  Advisor advisor(no_proofs);
  const MoveReview review = JudgeMove(moves, 9, advisor.Advise(moves, 9), advisor.Proofs());
  EXPECT_EQ(VerdictName(review.verdict), "engine-differs");
  EXPECT_TRUE(review.line.empty());
  EXPECT_EQ(review.outcome_after, std::nullopt);
}

// A note claims no more than its proof: each move carries what it claims, and a search that ran out of nodes
// is never worded as "no win". Here l12 and g10 looked like saves within 40,000 nodes; with more, the solver
// finds the opponent's win after them too, and no move tried saves.
TEST(JudgeMove, SaysHowFarTheSearchBehindASavingMoveWent) {
  struct Case {
    const char* moves;
    ProofBudget budget;
    Verdict verdict;
    std::optional<Claim> saving_claim;
    const char* words;
  };
  const Case cases[] = {
      {"h8 g8 i8 a1 j8 t1 k11 a20",
       {20'000, 20'000},
       Verdict::kLossAllowed,
       Claim::kWithinBudget,
       "; after l12 the review found no forced win for Black (within 40,000 nodes)"},
      {"h8 g8 i8 a1 j8 t1 k11 a20",
       {20'000, 400'000},
       Verdict::kEngineDiffers,
       std::nullopt,
       "; no defence found among the 22 moves tried: Black wins by force in 6"},
      {"c15 h10 d15 i10 e15 b15 a1 g13 t1 g14 t20 j10 f15",
       {20'000, 400'000},
       Verdict::kEngineDiffers,
       std::nullopt,
       "; no defence found among the 5 moves tried: White wins by force in 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const std::vector<ProtocolSquare> moves = GameNamed(c.moves);
    const size_t last = moves.size() - 1;
    AdviceSettings settings;
    settings.proofs = c.budget;
    Advisor advisor(settings);
    const MoveReview review = JudgeMove(moves, last, advisor.Advise(moves, last), advisor.Proofs());
    EXPECT_EQ(VerdictName(review.verdict), VerdictName(c.verdict));
    EXPECT_EQ(review.saving_claim, c.saving_claim);
    EXPECT_EQ(review.claim, c.saving_claim ? c.saving_claim : std::optional<Claim>(Claim::kProven));
    EXPECT_NE(review.note.find(c.words), std::string::npos) << review.note;
  }
}

TEST(JudgeMove, TheFirstVerdictInOrderNamesAMove) {
  // White holds a four a1-a4 (five at a5) throughout.
  const VerdictCase cases[] = {
      {"Black's move leaves White's four", "h8 a1 i8 a2 j8 a3 t20 a4 s20", Verdict::kFourNotBlocked,
       "White's four at a1\u2013a4 (five at a5) was not blocked"},
      // White plays elsewhere, which both misses its five and leaves Black's open three h8-j8.
      {"White misses its five and leaves an open three", "h8 a1 i8 a2 j8 a3 t20 a4 s20 t1", Verdict::kFiveMissed,
       "White could complete five at a5"},
      // Black plays elsewhere, which both misses its five and leaves White's four.
      {"Black misses its five and leaves a four", "h8 a1 i8 a2 j8 a3 k8 a4 t20", Verdict::kFiveMissed,
       "Black could complete five at g8, l8"},
  };
  ExpectVerdicts(cases);
}

}  // namespace
}  // namespace quintet
