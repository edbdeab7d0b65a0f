/*
 * Tests BoardInStep, which works out the protocol lines that bring the engine's board in step with
 * the game the page hands over. Every LinesToDecide call begins with the settings lines. A TURN
 * with the one new move follows only when the game is exactly the last answered game plus the
 * engine's move and one more move. Otherwise START 20 for a fresh engine, or RESTART, is followed
 * by BEGIN for an empty game, or by BOARD, one line per stone, and DONE. Answered records the game
 * and the engine's move, and that record is what lets the next call send a TURN.
 */
#include "web/board_in_step.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace quintet {
namespace {

// These two settings lines head every call's lines, for a fresh engine and for one already in
// play.
const std::vector<std::string> kSettings = {"INFO max_depth 7", "INFO timeout_turn 1000"};

/// One earlier decision the engine answered: the game it was given and its move.
struct Answer {
  std::string game;
  std::string move;
};

// In BOARD lines x,y,1 marks the engine's own stones and x,y,2 the opponent's. For example, in
// 'j11 k12 k11' the engine now plays White, so k12 is sent as 10,8,1 and both Black stones as 2.
TEST(BoardInStep, ChoosesTurnBeginOrAWholeBoard) {
  struct StepCase {
    const char* name;
    std::vector<Answer> answered;  // earlier decisions, in order
    std::string game;              // the game handed over now
    std::vector<std::string> lines;
  };
  const StepCase cases[] = {
      {"a fresh engine to open starts and begins", {}, "", {kSettings[0], kSettings[1], "START 20", "BEGIN"}},
      {"a fresh engine as white starts and is given the board",
       {},
       "j11",
       {kSettings[0], kSettings[1], "START 20", "BOARD", "9,9,2", "DONE"}},
      {"one opponent move after the engine's own is a TURN",
       {{"", "j11"}},
       "j11 k12",
       {kSettings[0], kSettings[1], "TURN 10,8"}},
      {"and so on, move after move",
       {{"", "j11"}, {"j11 k12", "k11"}},
       "j11 k12 k11 l11",
       {kSettings[0], kSettings[1], "TURN 11,9"}},
      {"a move taken back restarts with the whole board, stones from the engine's side",
       {{"", "j11"}, {"j11 k12", "k11"}},
       "j11 k12",
       {kSettings[0], kSettings[1], "RESTART", "BOARD", "9,9,1", "10,8,2", "DONE"}},
      {"a new game with the engine to open restarts and begins",
       {{"", "j11"}, {"j11 k12", "k11"}},
       "",
       {kSettings[0], kSettings[1], "RESTART", "BEGIN"}},
      {"the engine switched to the other colour restarts with the board, its own stones white",
       {{"", "j11"}},
       "j11 k12 k11",
       {kSettings[0], kSettings[1], "RESTART", "BOARD", "9,9,2", "10,8,1", "10,9,2", "DONE"}},
      {"two new moves are no TURN",
       {{"", "j11"}},
       "j11 k12 a1 b1",
       {kSettings[0], kSettings[1], "RESTART", "BOARD", "9,9,1", "10,8,2", "0,19,1", "1,19,2", "DONE"}},
      {"an unrelated game of the same length restarts",
       {{"", "j11"}},
       "a1 k12",
       {kSettings[0], kSettings[1], "RESTART", "BOARD", "0,19,1", "10,8,2", "DONE"}},
      {"the engine's own move replaced by another restarts",
       {{"", "j11"}},
       "k11 k12",
       {kSettings[0], kSettings[1], "RESTART", "BOARD", "10,9,1", "10,8,2", "DONE"}},
  };
  for (const StepCase& c : cases) {
    BoardInStep in_step;
    for (const Answer& answer : c.answered) {
      // Each earlier decision goes through LinesToDecide and then Answered, in that order, so the
      // state matches a real exchange before the case's own call.
      const std::vector<ProtocolSquare> game = testing::SquaresNamed(answer.game);
      in_step.LinesToDecide(game, kSettings);
      in_step.Answered(game, testing::SquaresNamed(answer.move).front());
    }
    EXPECT_EQ(in_step.LinesToDecide(testing::SquaresNamed(c.game), kSettings), c.lines) << c.name;
  }
}

TEST(BoardInStep, ARequestLeftWithoutAnAnswerLeadsToANewGame) {
  BoardInStep in_step;
  in_step.LinesToDecide({}, kSettings);
  in_step.Answered({}, testing::SquaresNamed("j11").front());
  // The engine's answer to this TURN never came (the request failed), so its board is not known.
  in_step.LinesToDecide(testing::SquaresNamed("j11 k12"), kSettings);
  // Repeating the identical request still gets RESTART and the whole board, not a TURN, because no
  // Answered followed the earlier call.
  EXPECT_EQ(in_step.LinesToDecide(testing::SquaresNamed("j11 k12"), kSettings),
            (std::vector<std::string>{kSettings[0], kSettings[1], "RESTART", "BOARD", "9,9,1", "10,8,2", "DONE"}));
}

}  // namespace
}  // namespace quintet
