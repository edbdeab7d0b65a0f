/*
 * Tests PageEngine, which takes a request holding a level, a time per move and the moves so far,
 * and returns the engine's move, a DecisionRecord of how the move was chosen, and the raw command
 * log it exchanged with the engine. The engine keeps its game between calls. A first call starts
 * the engine with START, and with BOARD when moves exist. A game one move longer than the last
 * goes on with TURN. A game that drops the engine's last reply is sent whole again after RESTART.
 * Refused requests come back through DecideText as error JSON and never reach the engine.
 */
#include "web/page_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace quintet {
namespace {

// True only when some element equals line as a whole string.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

/// The page's engine on a clock that stands still (no search runs out of time) and a scripted generator.
struct PageEngineFixture : ::testing::Test {
  testing::FakeClock clock;
  testing::ScriptedRandom random;
  InlineLauncher workers;
  // Every fixture engine uses the same table size as the engine in the Prepare test, so the node
  // counts of the two can be compared.
  PageEngine engine{clock, random, workers, testing::kTestTableBytes};

  // Builds a request with 1000 ms per move and the game written as space-separated square names.
  // The default max_depth of 7 is odd and within the accepted 1 to 15.
  PageDecision Decide(const std::string& game, int32_t max_depth = 7) {
    return engine.Decide({max_depth, 1000, testing::SquaresNamed(game)});
  }
};

TEST_F(PageEngineFixture, OpensAnEmptyBoardAndRecordsTheOpening) {
  const PageDecision answer = Decide("");
  ASSERT_EQ(answer.error, "");
  // k10 is protocol square 10,10 and is logged as "10,10", while the engine's own Opening line
  // lists it one-based as 11,11.
  EXPECT_EQ(SquareName(answer.move), "k10");
  EXPECT_EQ(answer.decision.rule, DecisionRule::kOpening);
  EXPECT_EQ(answer.log, (std::vector<std::string>{"> INFO max_depth 7", "> INFO timeout_turn 1000", "> START 20",
                                                  "< OK", "> BEGIN", "< 10,10", "Opening: 11,11"}));
}

TEST_F(PageEngineFixture, AnEnginePreparedBeforeItsFirstDecisionDecidesAsOneThatWasNot) {
  testing::FakeClock other_clock;
  testing::ScriptedRandom other_random;
  // A separate clock and generator keep anything this engine consumes from shifting the fixture
  // engine's results.
  PageEngine prepared(other_clock, other_random, workers, testing::kTestTableBytes);
  prepared.Prepare();
  prepared.Prepare();  // a second time changes nothing
  for (const char* game : {"k10 l11", "k10 l11 j9 a1"}) {
    const PageDecision fresh = Decide(game);
    const PageDecision ready = prepared.Decide({7, 1000, testing::SquaresNamed(game)});
    ASSERT_EQ(ready.error, "");
    // An equal log and an equal node count show that Prepare leaves no state that changes a later
    // search.
    EXPECT_EQ(ready.log, fresh.log) << game;
    EXPECT_EQ(ready.decision.nodes, fresh.decision.nodes) << game;
  }
}

TEST_F(PageEngineFixture, AnOpponentMoveIsOneTurnAndTheSearchIsHandedOverAsData) {
  ASSERT_EQ(Decide("").error, "");
  const PageDecision answer = Decide("k10 l11");
  ASSERT_EQ(answer.error, "");
  EXPECT_EQ(answer.log.front(), "> INFO max_depth 7");
  // l11 is protocol x 11, y 9, since rows count down from 20 at y 0. It is sent alone because it
  // is the only move since the last call.
  EXPECT_TRUE(Contains(answer.log, "> TURN 11,9"));
  EXPECT_EQ(answer.log.back(), "< " + SquareText(answer.move));

  const DecisionRecord& decision = answer.decision;
  ASSERT_TRUE(decision.rule == DecisionRule::kSearch || decision.rule == DecisionRule::kThreatSquare);
  EXPECT_EQ(decision.move, answer.move);
  EXPECT_TRUE(decision.searched);
  EXPECT_EQ(decision.depth, 7);
  EXPECT_GT(decision.nodes, 0);
  EXPECT_FALSE(decision.time_ran_out);
  ASSERT_FALSE(decision.candidates.empty());
  EXPECT_FALSE(decision.best.empty());
  // A threat square may replace the search's pick, so the move must be among best only when that
  // rule did not apply.
  EXPECT_TRUE(std::find(decision.best.begin(), decision.best.end(), answer.move) != decision.best.end() ||
              (decision.rule == DecisionRule::kThreatSquare && decision.move == decision.recommended));
  // Every root was listed in the raw log as the console engine logs it, under its own score.
  for (const CandidateScore& candidate : decision.candidates) {
    // Candidates hold 0-based squares, but the engine logs roots 1-based, so square 10,10 with
    // score 35 appears as "- 11,11 35".
    const std::string root =
        "- " + SquareText(candidate.square.x + 1, candidate.square.y + 1) + " " + std::to_string(candidate.score);
    EXPECT_TRUE(Contains(answer.log, root)) << root;
  }

  // The game goes on move after move with TURN alone.
  const std::string game = "k10 l11 " + SquareName(answer.move) + " a1";
  // The game adds the engine's reply and a1, which is exactly one move past what the engine
  // already holds.
  const PageDecision next = Decide(game);
  ASSERT_EQ(next.error, "");
  // a1 is protocol 0,19.
  EXPECT_TRUE(Contains(next.log, "> TURN 0,19"));
  EXPECT_FALSE(Contains(next.log, "> RESTART"));
}

TEST_F(PageEngineFixture, TheRequestedLevelIsSentToTheEngineAndSetsTheSearchsDepth) {
  // Level 3 is odd, so it passes the request check and reaches the engine as max_depth 3.
  const PageDecision answer = Decide("k10 l11", 3);
  ASSERT_EQ(answer.error, "");
  EXPECT_TRUE(Contains(answer.log, "> INFO max_depth 3"));
  EXPECT_TRUE(answer.decision.searched);
  EXPECT_EQ(answer.decision.depth, 3);
  EXPECT_TRUE(Contains(answer.log, "Depth: 3"));
}

TEST_F(PageEngineFixture, FoursAreAnsweredWithoutASearchFromTheWholeBoard) {
  struct FourCase {
    const char* name;
    std::string game;
    DecisionRule rule;
    std::vector<std::string> fives;  // where the four can be completed
  };
  // The open four on row 15 (f15 g15 h15 j15 is protocol 5..8 on y = 5) is black's in both.
  const FourCase cases[] = {
      {"white blocks black's four", "f15 k10 g15 k9 h15 m8 i15", DecisionRule::kBlockFour, {"e15", "j15"}},
      {"black completes its own four", "f15 a1 g15 a3 h15 a5 i15 a7", DecisionRule::kOwnFive, {"e15", "j15"}},
  };
  for (const FourCase& c : cases) {
    // In each game black's four f15 to i15 is open at both ends, so either e15 or j15 completes it
    // or blocks it.
    const PageDecision answer = Decide(c.game);
    ASSERT_EQ(answer.error, "") << c.name;
    EXPECT_EQ(answer.decision.rule, c.rule) << c.name;
    EXPECT_TRUE(Contains(c.fives, SquareName(answer.move))) << c.name << ": " << SquareName(answer.move);
    // A four is answered before any search, so searched stays false and the still clock is never
    // consulted.
    EXPECT_FALSE(answer.decision.searched) << c.name;
    EXPECT_TRUE(Contains(answer.log, "> BOARD")) << c.name;
    EXPECT_TRUE(Contains(answer.log, "> DONE")) << c.name;
  }
}

TEST_F(PageEngineFixture, AMoveTakenBackIsANewGameWithTheWholeBoard) {
  ASSERT_EQ(Decide("").error, "");
  const PageDecision second = Decide("k10 l11");
  ASSERT_EQ(second.error, "");
  const PageDecision again = Decide("k10 l11");  // the engine's reply was taken back
  ASSERT_EQ(again.error, "");
  // These are the first eight lines. RESTART replaces TURN because the engine's position is one
  // move ahead of the request. BOARD then resends k10 as 10,10 for player 1 and l11 as 11,9 for
  // player 2.
  const std::vector<std::string> sent(again.log.begin(), again.log.begin() + 8);
  EXPECT_EQ(sent, (std::vector<std::string>{"> INFO max_depth 7", "> INFO timeout_turn 1000", "> RESTART", "< OK",
                                            "> BOARD", "> 10,10,1", "> 11,9,2", "> DONE"}));
}

TEST_F(PageEngineFixture, RefusedRequestsNameTheirFaultAndLeaveTheEngineUsable) {
  struct RefusedCase {
    const char* request;
    const char* error;
  };
  // Each request fails a different check: a repeated square, a move asked for after black's five
  // along the bottom row, an x of 20 on the 20-wide board, and an even depth.
  const RefusedCase cases[] = {
      {"max_depth 7\ntimeout_turn 1000\nmoves 10,10 10,10", "move 2 (k10): the square is taken"},
      {"max_depth 7\ntimeout_turn 1000\nmoves 0,19 0,18 1,19 1,18 2,19 2,18 3,19 3,18 4,19", "the game has ended"},
      {"max_depth 7\ntimeout_turn 1000\nmoves 9,9 20,3", "move 2: off the board"},
      {"max_depth 2\ntimeout_turn 1000", "the level's depth is an odd number from 1 to 15"},
  };
  for (const RefusedCase& c : cases) {
    // DecideText returns the refusal JSON in place of a decision, with the error text unchanged.
    EXPECT_EQ(engine.DecideText(c.request), std::string(R"({"ok":false,"error":")") + c.error + "\"}");
  }
  // Nothing reached the engine: it starts now.
  const PageDecision answer = Decide("");
  EXPECT_EQ(answer.error, "");
  EXPECT_TRUE(Contains(answer.log, "> START 20"));
}

TEST_F(PageEngineFixture, StrongIsAskedForBeforeTheStartAndALevelLeavesIt) {
  // White to move against black's four on row 15: any engine blocks it, so no search runs on the still clock.
  DecideRequest strong{7, 1000, testing::SquaresNamed("f15 k10 g15 k9 h15 m8 i15"), true};
  // The fourth field asks for strong, which the log sends as INFO strong 1 in place of max_depth.
  const PageDecision answer = engine.Decide(strong);
  ASSERT_EQ(answer.error, "");
  EXPECT_TRUE(Contains({"e15", "j15"}, SquareName(answer.move))) << SquareName(answer.move);
  ASSERT_GE(answer.log.size(), 3U);
  EXPECT_EQ(std::vector<std::string>(answer.log.begin(), answer.log.begin() + 3),
            (std::vector<std::string>{"> INFO strong 1", "> INFO timeout_turn 1000", "> START 20"}));

  const PageDecision level = Decide("k10 l11", 3);
  ASSERT_EQ(level.error, "");
  // The next request sends max_depth again, so strong does not carry over to later requests.
  EXPECT_EQ(level.log.front(), "> INFO max_depth 3");
  EXPECT_EQ(level.decision.depth, 3);
}

TEST(PageDecisionJson, AnAnswerHoldsTheMoveTheDecisionAndTheRawLines) {
  PageDecision answer;
  answer.move = {10, 10};
  answer.decision.rule = DecisionRule::kOpening;
  answer.decision.move = {10, 10};
  answer.log = {"> BEGIN", "< 10,10"};
  const std::string json = DecisionAnswerJson(answer);
  EXPECT_TRUE(json.starts_with(R"({"ok":true,"move":{"x":10,"y":10,"name":"k10"},"decision":{"rule":"opening",)"))
      << json;
  EXPECT_TRUE(json.ends_with(R"("timeRanOut":false},"log":["> BEGIN","< 10,10"]})")) << json;
  answer.error = "the game has ended";
  // Once error is set, the answer holds only the refusal and drops the move, the decision and the
  // log.
  EXPECT_EQ(DecisionAnswerJson(answer), R"({"ok":false,"error":"the game has ended"})");
}

}  // namespace
}  // namespace quintet
