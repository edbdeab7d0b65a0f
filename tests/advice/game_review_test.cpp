#include "advice/game_review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quintet {
namespace {

std::vector<ProtocolSquare> Game(const char* moves) {
  std::string error;
  const std::optional<std::vector<ProtocolSquare>> game = ParseMoveList(moves, error);
  EXPECT_TRUE(game.has_value()) << error;
  return game.value_or(std::vector<ProtocolSquare>{});
}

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
       Verdict::kEngineDiffers, "the engine plays k8 (k8 scores 0, this move -2)"},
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
    const std::vector<ProtocolSquare> moves = Game(c.moves);
    const size_t last = moves.size() - 1;
    const MoveReview review = JudgeMove(moves, last, advisor.Advise(moves, last));
    EXPECT_EQ(VerdictName(review.verdict), VerdictName(c.verdict));
    EXPECT_EQ(review.note, c.note);
    EXPECT_EQ(review.number, moves.size());
  }
}

TEST(JudgeMove, TheFirstVerdictInOrderNamesAMove) {
  // White has a four of its own and Black an open three: White plays elsewhere, which both misses its five
  // and leaves Black's three; the five missed names the move.
  const std::vector<ProtocolSquare> moves = Game("h8 a1 i8 a2 j8 a3 t20 a4 s20");
  Advisor advisor;
  const MoveReview review = JudgeMove(moves, 8, advisor.Advise(moves, 8));
  EXPECT_EQ(review.verdict, Verdict::kFourNotBlocked);  // Black's move 9 leaves White's a1-a4
  const std::vector<ProtocolSquare> white_to_move = Game("h8 a1 i8 a2 j8 a3 t20 a4 s20 t1");
  const MoveReview white = JudgeMove(white_to_move, 9, advisor.Advise(white_to_move, 9));
  EXPECT_EQ(white.verdict, Verdict::kFiveMissed);
}

TEST(GameReview, StepsPositionByPositionAndSummarises) {
  // White leaves Black's open three at move 6, and Black wins with an open four.
  const std::vector<ProtocolSquare> moves = Game("h8 a1 i8 t1 j8 a20 k8 t20 l8");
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
  const std::vector<ProtocolSquare> moves = Game("j11 k10 k11 l9 l11 c18");
  GameReview review(moves);
  EXPECT_EQ(review.Steps(), moves.size() + 1);
  const std::string first = ReviewJson(ReviewGame(moves));
  EXPECT_EQ(ReviewJson(ReviewGame(moves)), first);
  const GameReviewResult result = ReviewGame(moves);
  EXPECT_TRUE(result.moves.back().score_after.has_value());  // from the search after move 6
  EXPECT_EQ(result.summary.result, GameResult::kGoesOn);
}

TEST(Advisor, GivesAPositionTheSameAdviceAloneOrAfterOthers) {
  const std::vector<ProtocolSquare> moves = Game("j11 k10 k11 l9 l11 c18 i11 m12");
  Advisor fresh;
  const Advice alone = fresh.Advise(moves, 5);
  Advisor used;
  for (size_t count = 0; count <= moves.size(); ++count) used.Advise(moves, count);
  const Advice after = used.Advise(moves, 5);
  ASSERT_TRUE(alone.available);
  EXPECT_EQ(alone.colour, WHITE);
  EXPECT_TRUE(alone.decision.searched);
  EXPECT_EQ(after.move, alone.move);
  EXPECT_EQ(after.decision.candidates, alone.decision.candidates);  // bounds included
  EXPECT_EQ(after.decision.best, alone.decision.best);
  EXPECT_EQ(after.decision.nodes, alone.decision.nodes);
  EXPECT_EQ(after.decision.depth, 7);
  EXPECT_EQ(after.words.words, alone.words.words);
  AdviceSettings shallow;
  shallow.depth = 3;
  EXPECT_EQ(Hint(Game("j11 k10 k11 l9 l11"), shallow).decision.depth, 3);
  EXPECT_FALSE(Hint(Game("h8 a1 i8 t1 j8 a20 k8 t20 l8")).available);  // Black has won
}

TEST(ParseMoveList, RefusesWordsThatAreNoSquareAndMovesThatAreNoGame) {
  struct ListCase {
    const char* text;
    const char* error;
  };
  const ListCase cases[] = {
      {"h8 z9", "move 2: no square"},
      {"h8 h8", "move 2 (h8): the square is taken"},
      {"a1 b1 a2 b2 a3 b3 a4 b4 a5 b5", "move 10 (b5): the game has ended"},
  };
  for (const ListCase& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseMoveList(c.text, error).has_value()) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  EXPECT_EQ(ParseMoveList(" h8\ti9\n9,9 ", error).value().size(), 3u);
}

}  // namespace
}  // namespace quintet
