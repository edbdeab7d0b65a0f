#include "advice/advisor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advice/advice_json.h"
#include "game/colours.h"
#include "support/test_support.h"

namespace quintet {
namespace {

using testing::GameNamed;

TEST(Advisor, GivesAPositionTheSameAdviceAloneOrAfterOthers) {
  const std::vector<ProtocolSquare> moves = GameNamed("j11 k10 k11 l9 l11 c18 i11 m12");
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
  EXPECT_EQ(Hint(GameNamed("j11 k10 k11 l9 l11"), shallow).decision.depth, 7);  // a hint is at full strength
  EXPECT_EQ(Advisor(shallow).Advise(GameNamed("j11 k10 k11 l9 l11"), 5).decision.depth, 3);
  EXPECT_FALSE(Hint(GameNamed("h8 a1 i8 t1 j8 a20 k8 t20 l8")).available);  // Black has won
}

// A hint stands on proofs: the line of a proven win with its outcome, a move after which the solver finds
// the opponent no win, or every move tried losing.
TEST(Hint, GivesTheProvenLineTheDefenceOrTheLoss) {
  const std::vector<ProtocolSquare> game = GameNamed("j10 k12 k11 l9 k9 i8 l12 i9 j9 i11 m13 n14 i10 k7");
  const Advice win = Hint(game);
  ASSERT_TRUE(win.proof);
  EXPECT_EQ(SquareName(win.move), "j8");
  EXPECT_EQ(ProvenWinText(*win.proof), "Black wins by force in 4: j8 (j11) l10 (i7) k10 (h10) m10");
  EXPECT_EQ(win.outcome, (Outcome{BLACK, 4, OutcomeBy::kProof}));
  const std::string json = AdviceJson(win);
  EXPECT_NE(json.find(R"("outcome":{"winner":"Black","moves":4,"by":"proof"},"line":["j8","j11","l10","i7","k10",)"
                      R"("h10","m10"],"threat_line":[],"defence":null,"lost":false,"proven_lost":false,)"
                      R"("proof_words":"Black wins by force: j8, then l10 after White's j11, then k10 after White's )"
                      R"(i7, then m10 after White's h10")"),
            std::string::npos)
      << json;

  const std::vector<ProtocolSquare> before(game.begin(), game.end() - 1);
  const Advice defence = Hint(before);
  EXPECT_FALSE(defence.proof);
  ASSERT_TRUE(defence.defence.threat && defence.defence.saving_move);
  EXPECT_EQ(defence.defence.threat->winner, BLACK);
  EXPECT_EQ(defence.move, *defence.defence.saving_move);
  Prover prover;
  const Board board = BoardOfMoves(before, before.size());
  EXPECT_TRUE(prover.Saves(board, WHITE, defence.move).saves);
  EXPECT_FALSE(prover.Saves(board, WHITE, game.back()).saves);  // k7, the game's move, lets Black win
  EXPECT_EQ(defence.outcome, std::nullopt);

  const Advice lost = Hint(GameNamed("b4 c4 h10 g10 i10 d4 j10 g17 k9 e4 k8 s20 h17 a1 i17 t1 j17 q2 k16 t11 k15"));
  EXPECT_TRUE(lost.defence.Lost());
  ASSERT_TRUE(lost.outcome);
  EXPECT_EQ(lost.outcome->winner, BLACK);
  EXPECT_EQ(lost.outcome->by, OutcomeBy::kProof);
  // White's four f4 only puts the loss off: Black blocks at g4 and still has its four-three.
  EXPECT_FALSE(prover
                   .Saves(BoardOfMoves(GameNamed("b4 c4 h10 g10 i10 d4 j10 g17 k9 e4 k8 s20 h17 a1 i17 t1 j17 q2 k16 "
                                                 "t11 k15"),
                                       21),
                          WHITE, GameNamed("f4").front())
                   .saves);
}

// A hint's win, followed: after the hinted move and the defender's reply from the line, the next hint's win is
// at least one stone shorter, and both say "wins by force" with each move of the line named.
TEST(Hint, KeepsItsCountAfterTheDefendersReply) {
  const char* const games[] = {
      "j10 k12 k11 l9 k9 i8 l12 i9 j9 i11 m13 n14 i10 k7",  // Black's threat win of a real game
      "h8 a1 i8 t1 j8 a20",                                 // an open three left open
      "b4 c4 h10 g10 i10 d4 j10 g17 k9 e4 k8 s20",          // record A's four-three k10
      "h8 g8 i8 a1 j8 t1 k11 a20",                          // a win by threats in 6
  };
  for (const char* const names : games) {
    SCOPED_TRACE(names);
    std::vector<ProtocolSquare> moves = GameNamed(names);
    const Advice first = Hint(moves);
    ASSERT_TRUE(first.proof);
    ASSERT_GE(first.proof->line.size(), 3u);
    EXPECT_EQ(first.outcome, first.proof->AsOutcome());
    for (size_t i = 0; i < first.proof->line.size(); i += 2) {
      EXPECT_NE(first.proof_words.find(SquareName(first.proof->line[i])), std::string::npos) << first.proof_words;
    }
    EXPECT_EQ(first.proof_words.rfind(ColourName(first.colour) + " wins by force: ", 0), 0u) << first.proof_words;
    moves.push_back(first.proof->line[0]);
    moves.push_back(first.proof->line[1]);
    const Advice next = Hint(moves);
    ASSERT_TRUE(next.proof);
    EXPECT_LE(next.proof->winner_stones, first.proof->winner_stones - 1);
    EXPECT_EQ(next.proof_words.rfind(ColourName(first.colour) + " wins by force: ", 0), 0u) << next.proof_words;
  }
  // A five one stone away is a win by force too: the hint says so, not "wins in 1".
  const Advice five = Hint(GameNamed("h8 a1 i8 t1 j8 a20 k8 t20"));
  EXPECT_EQ(five.outcome, (Outcome{BLACK, 1, OutcomeBy::kProof}));
  EXPECT_EQ(five.proof_words, "Black wins by force: " + SquareName(five.move));
}

}  // namespace
}  // namespace quintet
