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
      {"White lets Black win by threats, where l12 saves", "h8 g8 i8 a1 j8 t1 k11 a20", Verdict::kLossAllowed,
       "Black wins by force in 6: k8 (l8) k9 (k12) k7 (k10) i9 (h10) j10 (g7) l12; l12 would have left Black none"},
      // Black's four-three at k8 was coming whatever White did: nothing would have stopped it.
      {"White, already lost to Black's four-three at k8, leaves it", "h8 g8 i8 a1 j8 t1 k10 a20 k9 t20",
       Verdict::kEngineDiffers,
       "the engine plays k7 (evaluations: k7 -1); the position was already lost: Black wins by force in 3: k8 (l8) k7 "
       "(k11) k6"},
      // Black's four forces White's answer at g15, so White's four-three at k8 waits a move.
      {"Black makes a four while White holds a four-three at k8", "g8 h8 c15 i8 d15 j8 e15 k9 a1 k10 t20 b15 f15",
       Verdict::kEngineDiffers, "the engine plays k8 (evaluations: k8 0, this move -2)"},
      {"White blocks the four where the engine does", "h8 g8 i8 a1 j8 t1 k8 l8", Verdict::kEngineAgrees,
       "the engine's move"},
      {"Black completes five where the engine completes the other end", "h8 a1 i8 t1 j8 a20 k8 t20 l8",
       Verdict::kEngineAgrees, "wins"},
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
