#include "advice/review_verdicts.h"

#include <gtest/gtest.h>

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

TEST(JudgeMove, GivesEachVerdictOnAGameOfItsOwn) {
  // White's stones in the corners and on the edges stay far apart and make nothing.
  const VerdictCase cases[] = {
      {"Black plays away from its open four", "h8 a1 i8 t1 j8 a20 k8 t20 c15", Verdict::kFiveMissed,
       "Black could complete five at g8, l8"},
      {"White leaves Black's four", "h8 g8 i8 a1 j8 t1 k8 a20", Verdict::kFourNotBlocked,
       "Black's four at h8\u2013k8 (five at l8) was not blocked"},
      {"White leaves Black's open three", "h8 a1 i8 t1 j8 a20", Verdict::kOpenThreeNotBlocked,
       "Black's open three at h8\u2013j8 was not blocked"},
      {"White lets Black make a four-three at k8", "h8 g8 i8 a1 j8 t1 k10 a20 k9 t20", Verdict::kDoubleThreatAllowed,
       "Black can answer with a four-three at k8; k8 would have stopped it"},
      // Black's four forces White's answer at g15, so White's four-three at k8 waits a move.
      {"Black makes a four while White holds a four-three at k8", "g8 h8 c15 i8 d15 j8 e15 k9 a1 k10 t20 b15 f15",
       Verdict::kEngineDiffers, "the engine plays k8 (evaluations: k8 0, this move -2)"},
      {"White blocks the four where the engine does", "h8 g8 i8 a1 j8 t1 k8 l8", Verdict::kEngineAgrees,
       "the engine's move"},
      {"Black completes five where the engine completes the other end", "h8 a1 i8 t1 j8 a20 k8 t20 l8",
       Verdict::kEngineAgrees, "wins"},
      {"White blocks the other end of Black's open four", "h8 a1 i8 t1 j8 a20 k8 l8", Verdict::kEngineAgrees,
       "blocks as the engine does"},
      {"Black opens away from the centre", "j11", Verdict::kEngineDiffers, "the engine plays k10"},
  };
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
  Advisor advisor;
  for (const VerdictCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ProtocolSquare> moves = GameNamed(c.moves);
    const size_t last = moves.size() - 1;
    const MoveReview review = JudgeMove(moves, last, advisor.Advise(moves, last));
    EXPECT_EQ(VerdictName(review.verdict), VerdictName(c.verdict));
    EXPECT_EQ(review.note, c.note);
  }
}

}  // namespace
}  // namespace quintet
