/*
 * Tests the text requests the web page sends for advice. ReadAdviceRequest parses 'depth' and
 * 'moves' lines and replays the moves as a game. GameWordsRequest, ThreatMarksRequest and
 * HintRequest answer in JSON with either a result or ok false and the same error text. PageReview
 * holds one game at a time: Start parses it and returns the number of steps, each Step advances
 * one step, Result reports the work so far, and a new Start replaces the old game.
 */
#include "web/advice_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/move_list.h"

namespace quintet {
namespace {

/// Moves named as the board names them ("h10 a1"), as the page sends them: "x,y" separated by blanks.
std::string Moves(std::string_view names) {
  // Board names become x,y pairs with y = 20 − the row number, so 'j11' becomes 9,9 and 'a1'
  // becomes 0,19. Each pair is followed by a blank, and names that fail to parse fail the test and
  // yield an empty string.
  std::string error;
  const std::optional<std::vector<ProtocolSquare>> moves = ParseMoveList(names, error);
  EXPECT_TRUE(moves) << error;
  std::string text;
  for (const ProtocolSquare& square : moves.value_or(std::vector<ProtocolSquare>{})) {
    text += std::to_string(square.x) + "," + std::to_string(square.y) + " ";
  }
  return text;
}

// Black's open three h10-j10, White's two stones far away; White to move.
const char* const kOpenThree = "h10 a1 i10 b1 j10";

// The depth must be odd and from 1 to 15. The lines may come in either order and may end in CRLF,
// and an empty moves line is a game with no moves. The moves are replayed, so a repeated square is
// refused with its move number and board name. A move after a five is refused the same way:
// Black's moves 1, 3, 5, 7 and 9 fill x 0 to 4 of y = 0, so move 10 is refused.
TEST(AdviceRequests, TheDepthIsOddAndTheMovesAGame) {
  struct RequestCase {
    std::string text;
    std::string error;  // empty: read
  };
  const RequestCase cases[] = {
      {"depth 7\nmoves " + Moves(kOpenThree), ""},
      {"moves\r\ndepth 15\r\n", ""},
      {"depth 8\nmoves", "the depth is an odd number from 1 to 15"},
      {"depth 17", "the depth is an odd number from 1 to 15"},
      {"depth -1", "the depth is an odd number from 1 to 15"},
      {"depth", "the depth is an odd number from 1 to 15"},
      {"moves 9,9", "advice needs the depth of its search"},
      {"depth 7\nmoves 9,9 9,9", "move 2 (j11): the square is taken"},
      {"depth 7\nmoves 0,0 0,1 1,0 1,1 2,0 2,1 3,0 3,1 4,0 9,9", "move 10 (j11): the game has ended"},
      {"depth 7\nclock 5", "unknown request line: clock"},
  };
  for (const RequestCase& c : cases) {
    std::string error;
    // Success and error text are checked together: an accepted request must leave error empty, and
    // a refused one must give exactly the expected reason.
    EXPECT_EQ(ReadAdviceRequest(c.text, error).has_value(), c.error.empty()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(AdviceRequests, WordsAndThreatMarksOfAGameOrItsRefusal) {
  const std::string words = GameWordsRequest(Moves(kOpenThree));
  EXPECT_EQ(words.rfind(R"({"ok":true,"words":[{"number":1,"colour":"Black","square":"h10",)", 0), 0u) << words;
  EXPECT_NE(words.find(R"("number":5,"colour":"Black","square":"j10","words":"makes an open three at h10–j10")"),
            std::string::npos)
      << words;
  // An empty move list is a game with no moves, so the answer is an empty words array, not an
  // error.
  EXPECT_EQ(GameWordsRequest(""), R"({"ok":true,"words":[]})");
  // For the open three h10–j10, Black's marks are g10 and k10 as open-four squares. Once k10 makes
  // four in a row, the marks become g10 and l10 as five.
  EXPECT_EQ(ThreatMarksRequest(Moves(kOpenThree)),
            R"({"ok":true,"marks":[{"square":"g10","colour":"Black","kind":"open-four"},)"
            R"({"square":"k10","colour":"Black","kind":"open-four"}]})");
  EXPECT_EQ(ThreatMarksRequest(Moves("h10 a1 i10 b1 j10 c1 k10")),
            R"({"ok":true,"marks":[{"square":"g10","colour":"Black","kind":"five"},)"
            R"({"square":"l10","colour":"Black","kind":"five"}]})");
  // Refusals carry the replay's messages: a taken square is named by its board name, while an
  // entry that is not a square, 'x', gets only its move number.
  EXPECT_EQ(GameWordsRequest("9,9 9,9"), R"({"ok":false,"error":"move 2 (j11): the square is taken"})");
  EXPECT_EQ(ThreatMarksRequest("9,9 x"), R"({"ok":false,"error":"move 2: not a square x,y"})");
}

TEST(AdviceRequests, AHintIsTheEnginesChoiceForTheSideToMove) {
  // White must block Black's open three at one of its ends; at depth 1 as at 7.
  for (const char* depth : {"1", "7"}) {
    // Five moves have been played, so the hint is for White, and it must be one of the three's
    // ends whether depth 1 or 7 is asked for.
    const std::string hint = HintRequest(std::string("depth ") + depth + "\nmoves " + Moves(kOpenThree));
    EXPECT_EQ(hint.rfind(R"({"ok":true,"hint":{"available":true,"colour":"White","square":")", 0), 0u) << hint;
    EXPECT_TRUE(hint.find(R"("square":"g10")") != std::string::npos ||
                hint.find(R"("square":"k10")") != std::string::npos)
        << hint;
    EXPECT_NE(hint.find(R"("depth":7)"), std::string::npos) << hint;  // a hint searches at full strength at least
  }
  // After l10, Black's five h10–l10 has ended the game, so no hint is available, though White is
  // still named as the side to move.
  EXPECT_EQ(HintRequest("depth 7\nmoves " + Moves("h10 a1 i10 b1 j10 c1 k10 d1 l10")),
            R"({"ok":true,"hint":{"available":false,"colour":"White"}})");
  EXPECT_EQ(HintRequest("depth 4"), R"({"ok":false,"error":"the depth is an odd number from 1 to 15"})");
}

TEST(AdviceRequests, AReviewGoesAStepAtATimeAndANewStartReplacesIt) {
  PageReview review;
  // Before any Start, Step and Result give the same refusal.
  EXPECT_EQ(review.Step(), R"({"ok":false,"error":"no review has been started"})");
  EXPECT_EQ(review.Result(), R"({"ok":false,"error":"no review has been started"})");
  EXPECT_EQ(review.Start("depth 6"), R"({"ok":false,"error":"the depth is an odd number from 1 to 15"})");

  // White lets Black's open three become an open four: White's turning point is move 6.
  const std::string game = "depth 3\nmoves " + Moves("h10 a1 i10 b1 j10 c1");
  // Six moves give seven steps, so steps is one more than the number of moves; the single move
  // 'k10' later gives 2.
  EXPECT_EQ(review.Start(game), R"({"ok":true,"steps":7})");
  // The page asks for depth 3; a review searches at full strength (7) at least.
  EXPECT_EQ(review.Result(),
            R"({"ok":true,"done":0,"steps":7,"review":{"moves":[],)"
            R"("summary":{"depth":7,"result":"unfinished",)"
            R"("black":{"turning_point":null,"reason":null,"no_decisive_move":false,"lost_from":null,)"
            R"("lost_before_first_move":false},)"
            R"("white":{"turning_point":null,"reason":null,"no_decisive_move":false,"lost_from":null,)"
            R"("lost_before_first_move":false},)"
            R"("reading":"Read from the review's proofs: a side's turning point is its last move that turned a )"
            R"(position it held into one lost for good","solver_nodes":0,)"
            R"("counts":{"five-missed":0,"four-not-blocked":0,"win-missed":0,"open-three-not-blocked":0,)"
            R"("double-threat-allowed":0,"loss-allowed":0,"engine-agrees":0,"engine-differs":0}}}})");
  for (int done = 1; done <= 7; ++done) {
    EXPECT_EQ(review.Step(), R"({"ok":true,"done":)" + std::to_string(done) + R"(,"steps":7})");
  }
  // A Step after the last one leaves done at 7 rather than going past steps.
  EXPECT_EQ(review.Step(), R"({"ok":true,"done":7,"steps":7})");
  const std::string result = review.Result();
  // Move 6, White's c1, left Black's open three unblocked, and the summary makes it White's
  // turning point with that verdict as the reason.
  EXPECT_NE(result.find(R"("number":6,"colour":"White","square":"c1")"), std::string::npos) << result;
  EXPECT_NE(result.find(R"("verdict":"open-three-not-blocked")"), std::string::npos) << result;
  EXPECT_NE(result.find(R"("white":{"turning_point":6,"reason":"open-three-not-blocked","no_decisive_move":false,)"
                        R"("lost_from":null,"lost_before_first_move":false})"),
            std::string::npos)
      << result;
  // The proof attached to move 6 gives the line g10, f10, k10, names g10 as the saving move and
  // reports that 2 defences were tried.
  EXPECT_NE(result.find(R"("line":["g10","f10","k10"],"saving_move":"g10","claim":"proven",)"
                        R"("saving_claim":"searched-to-end","forced_block":null,"no_defence_found":false,)"
                        R"("defences_tried":2,"already_lost":false)"),
            std::string::npos)
      << result;

  // A new Start drops the finished game: done is back to 0, and steps follows the new one-move
  // game.
  EXPECT_EQ(review.Start("depth 1\nmoves " + Moves("k10")), R"({"ok":true,"steps":2})");
  EXPECT_EQ(review.Result().rfind(R"({"ok":true,"done":0,"steps":2,)", 0), 0u);
}

}  // namespace
}  // namespace quintet
