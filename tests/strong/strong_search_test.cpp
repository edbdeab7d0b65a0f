/*
 * Tests the strong engine from the move generator up to a full turn. GenerateMoves is checked for
 * forced replies, reported as a move kind with its squares, and for a width that keeps the best
 * quiet moves by MoveValue. FindFoursWin and StrongSearch are checked on DrawFoursWin's position,
 * with and without a fours search at the horizon. ThinkStrong is then run on a test engine to
 * check that a proven win is kept across turns, that the longest loss is measured the same way for
 * every root, and that a turn ends within its time on a clock that advances at every reading.
 */
#include "strong/strong_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "board/five_in_row.h"
#include "search/deep_time.h"
#include "strong/strong_board.h"
#include "strong/strong_think.h"
#include "support/test_support.h"

namespace quintet {
namespace {

using testing::DrawOnto;
using Stones = std::vector<std::pair<int32_t, int32_t>>;

void Place(Board& board, const Stones& stones, int32_t colour) {
  // Overwrites whatever those cells held, so the same helper can place either colour over an
  // Empty() board.
  for (const auto& [x, y] : stones) board.at(x, y) = colour;
}

Board Empty() {
  Board board;
  ResetBoard(board);
  return board;
}

std::vector<BoardSquare> Squares(const std::vector<int32_t>& squares) {
  std::vector<BoardSquare> out;
  // Converts square numbers back to (x, y) and sorts them by x, then y, so a case's expected list
  // is written in that order and the generator's own order does not matter.
  for (int32_t square : squares) out.push_back({StrongBoard::SquareX(square), StrongBoard::SquareY(square)});
  std::sort(out.begin(), out.end(), [](BoardSquare a, BoardSquare b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  return out;
}

TEST(StrongMoves, ForcedRepliesComeInTheirOrder) {
  struct MovesCase {
    const char* name;
    std::initializer_list<std::string_view> rows;  // from (1, 5)
    MoveKind kind;
    std::vector<BoardSquare> moves;  // in square order
  };
  const MovesCase cases[] = {
      // The engine's five comes before blocking the opponent's.
      {"own five first", {".XXXX.", ".OOOO."}, MoveKind::kOwnFive, {{1, 5}}},
      {"the opponent's five square, alone", {"OOOO..", "X..X..", ".....X"}, MoveKind::kBlockFive, {{5, 5}}},
      {"an open four: lost", {".OOOO.", "..X.X.", ".X...."}, MoveKind::kLost, {{1, 5}, {6, 5}}},
      // Against the open three at (6..8, 5): its two ends, and the engine's own fours on row 8.
      {"an open three: its stops and own fours",
       {"....", "....", ".....OOO..", "..........", "..........", ".....XXXO."},
       MoveKind::kDefend,
       {{4, 10}, {5, 7}, {5, 10}, {9, 7}}},
  };
  // In the open-three case, white holds (6..8, 7), so (5, 7) and (9, 7) are its stops; black holds
  // (6..8, 10) closed by white at (9, 10), so (4, 10) and (5, 10) each give black a four. In the
  // own-five case black's four at (2..5, 5) could finish at either end, yet a single square is
  // expected.
  for (const MovesCase& c : cases) {
    SCOPED_TRACE(c.name);
    Board board = Empty();
    DrawOnto(board, c.rows, 1, 5);
    StrongBoard strong(board, kOwnSide);
    MoveList list;
    // Width 0 gives the list against which the next test compares a width-5 list.
    GenerateMoves(strong, 0, list);
    EXPECT_EQ(list.kind, c.kind);
    EXPECT_EQ(Squares(list.moves), c.moves);
  }
}

TEST(StrongMoves, QuietMovesAreTheBestByShapeWithinTheWidth) {
  Board board = Empty();
  Place(board, {{10, 10}, {12, 11}}, BLACK);
  Place(board, {{11, 11}, {9, 12}}, WHITE);
  StrongBoard strong(board, kOwnSide);
  MoveList all;
  GenerateMoves(strong, 0, all);
  MoveList narrow;
  // With width 5, the result must be exactly the first five of the width-0 list, in the same
  // order.
  GenerateMoves(strong, 5, narrow);
  EXPECT_EQ(narrow.kind, MoveKind::kQuiet);
  ASSERT_EQ(narrow.moves.size(), 5U);
  EXPECT_TRUE(std::equal(narrow.moves.begin(), narrow.moves.end(), all.moves.begin()));
  // The full quiet list must come out in non-increasing MoveValue.
  for (size_t i = 1; i < all.moves.size(); ++i) {
    EXPECT_GE(MoveValue(strong, all.moves[i - 1]), MoveValue(strong, all.moves[i]));
  }
}

// BLACK wins by fours: (10,12) (answered at (9,12)), (11,13) (answered at (10,13)), then (8,10), a double four
// with the column and the diagonal that the first two filled.
void DrawFoursWin(Board& board) {
  Place(board, {{8, 11}, {8, 12}, {8, 13}, {9, 11}, {12, 13}, {13, 13}, {14, 13}, {11, 12}, {12, 12}, {13, 12}}, BLACK);
  Place(board, {{8, 14}, {12, 14}, {15, 13}, {14, 12}, {3, 3}, {17, 3}, {3, 17}, {17, 17}, {1, 10}, {20, 10}}, WHITE);
}

TEST(StrongSearch, TheHorizonsFoursSearchFindsAFiveThatAPlainDepthMisses) {
  Board board = Empty();
  DrawFoursWin(board);
  StrongBoard strong(board, kOwnSide);
  int64_t nodes = 1000;
  // Depth 8 with a budget of 1000 nodes, passed by reference; a positive result means a win by
  // fours was found.
  EXPECT_GT(FindFoursWin(strong, 8, nodes), 0);

  StrongTable table(size_t{1} << 16);
  StrongLimits limits;
  limits.max_depth = 1;
  // The root is limited to (10, 12) and the depth to 1, so only the fours search at the horizon
  // can reach the double four two moves on.
  const StrongResult with_horizon = StrongSearch(table).Run(strong, {StrongBoard::Square(10, 12)}, limits);
  EXPECT_GE(with_horizon.score, kStrongWinBound);
  limits.horizon_fours = false;
  // A new table, so no score stored by the first run can reach the plain run.
  StrongTable fresh(size_t{1} << 16);
  const StrongResult plain = StrongSearch(fresh).Run(strong, {StrongBoard::Square(10, 12)}, limits);
  EXPECT_LT(plain.score, kStrongWinBound);
}

/// An engine on its turn with a still clock and all the time it wants.
struct StrongEngine {
  testing::TestEngine engine;
  // Declared after engine, so the reference binds to an engine that already exists.
  EngineState& state = engine.state;

  StrongEngine() {
    // A 4 MiB memory limit and a turn timeout of 1 << 30 ms, begun at tick 0 on a FakeClock that
    // never moves, so no limit is reached.
    state.memory_limit_bytes = size_t{4} << 20;
    state.settings.TimeoutTurn = 1 << 30;
    state.settings.BeginTurn(0);
  }
  std::string Think() { return ThinkStrong(state, state.last_decision); }
};

TEST(StrongThink, PlaysAProvenWinAndCarriesItToTheNextTurn) {
  struct ReplyCase {
    const char* name;
    bool expected_reply;  // WHITE answers as the line expects
    bool forget;          // the command loop dropped the kept win (BOARD, RESTART, TAKEBACK)
    bool kept;            // the kept line's next move is played without solving again
  };
  for (const ReplyCase& c :
       {ReplyCase{"the line's reply", true, false, true}, ReplyCase{"another reply", false, false, false},
        ReplyCase{"forgotten", true, true, false}}) {
    SCOPED_TRACE(c.name);
    StrongEngine strong;
    EngineState& state = strong.state;
    DrawFoursWin(state.board);
    strong.Think();
    const DecisionRecord first = state.last_decision;
    ASSERT_EQ(first.rule, DecisionRule::kProvenWin);
    ASSERT_GE(first.line.size(), 5U);
    ASSERT_EQ(first.outcome->winner, BLACK);
    EXPECT_EQ(first.move, first.line.front());

    // Line squares are 0-based and the board 1-based, hence the + 1; (0, 19) is the reply that
    // lies off the line.
    const ProtocolSquare reply = c.expected_reply ? first.line[1] : ProtocolSquare{0, 19};
    state.board.at(reply.x + 1, reply.y + 1) = WHITE;
    // Dropping the kept win forces the second Think to solve again, so the kept-win log line must
    // not appear.
    if (c.forget) ForgetStrongWin(state);
    strong.Think();
    const DecisionRecord& second = state.last_decision;
    // Any other reply to a four lets the five in.
    EXPECT_EQ(second.rule, c.expected_reply ? DecisionRule::kProvenWin : DecisionRule::kOwnFive);
    // The log names line[2] as a board square, which is why its coordinates get the same + 1.
    EXPECT_EQ(strong.engine.log.Contains("Strong kept win: " + SquareText(first.line[2].x + 1, first.line[2].y + 1)),
              c.kept);
    if (c.kept) {
      EXPECT_EQ(second.move, first.line[2]);
    }
    // Whichever way, the win goes on to a five.
    for (int32_t turn = 0; turn < 6 && second.rule == DecisionRule::kProvenWin; ++turn) {
      const DecisionRecord now = state.last_decision;
      if (now.line.size() < 2) break;
      state.board.at(now.line[1].x + 1, now.line[1].y + 1) = WHITE;
      strong.Think();
    }
    const ProtocolSquare last = state.last_decision.move;
    // Whatever the path taken, BLACK's last move must make five or more.
    EXPECT_TRUE(FiveOrMoreThrough(state.board, BLACK, last.x + 1, last.y + 1));
  }
}

TEST(StrongThink, TheLongestLossIsMeasuredTheSameWayForEveryRoot) {
  // WHITE's open three at (3..5, 3) and a four-three at (10, 10) (see the deep level's tests): every root
  // loses. Blocking the open three leaves the four-three, three WHITE stones; anything else two or three.
  StrongEngine strong;
  EngineState& state = strong.state;
  Place(state.board, {{12, 10}, {13, 10}, {14, 10}, {10, 12}, {10, 13}, {3, 3}, {4, 3}, {5, 3}}, WHITE);
  Place(state.board, {{15, 10}, {4, 16}, {16, 4}, {11, 12}, {13, 9}}, BLACK);
  // A copy from before thinking, so each root's loss length can be measured afresh on the same
  // stones.
  const Board before = state.board;
  strong.Think();
  const DecisionRecord& record = state.last_decision;
  ASSERT_EQ(record.rule, DecisionRule::kLongestLoss);
  ThreatSolver solver;
  int32_t longest = 0;
  for (const CandidateScore& candidate : record.candidates) {
    // Measures each root with a 20'000-node budget; the engine's figure for every candidate must
    // match it, and its chosen outcome must be at least the longest of them.
    const int32_t stones =
        LossLength(before, {candidate.square.x + 1, candidate.square.y + 1}, solver, {20'000, nullptr, 0});
    ASSERT_TRUE(candidate.outcome.has_value());
    EXPECT_EQ(candidate.outcome->moves, stones);
    longest = std::max(longest, stones);
  }
  EXPECT_GE(record.outcome->moves, longest);
  // Protocol (1, 2) and (5, 2) are board (2, 3) and (6, 3), the two ends of WHITE's open three,
  // i.e. the blocks that leave the longest loss.
  EXPECT_TRUE(record.move == (ProtocolSquare{1, 2}) || record.move == (ProtocolSquare{5, 2})) << record.move.x;
}

TEST(StrongThink, NeverRunsPastItsTurnOnASteppingClock) {
  struct TimeCase {
    int32_t turn;
    int32_t time_left;  // 0: no game clock
  };
  for (const TimeCase& c : {TimeCase{1000, 0}, TimeCase{400, 0}, TimeCase{5000, 3000}}) {
    SCOPED_TRACE(std::to_string(c.turn) + " " + std::to_string(c.time_left));
    // Each reading and each sleep moves the clock on by 25 ms, from any thread, so only the number
    // of readings decides when time runs out.
    testing::SteppingClock clock(25);
    testing::ScriptedRandom random;
    InlineLauncher workers;
    EngineState state(clock, random, workers, testing::kTestTableBytes, 1);
    state.memory_limit_bytes = size_t{4} << 20;
    ResetBoard(state.board);
    Place(state.board, {{10, 10}, {11, 11}, {12, 10}, {9, 12}, {13, 13}}, BLACK);
    Place(state.board, {{10, 11}, {11, 10}, {12, 12}, {10, 9}, {11, 9}}, WHITE);
    state.settings.TimeoutTurn = c.turn;
    // Only a positive time_left sets a game clock.
    if (c.time_left > 0) state.settings.SetTimeLeft(c.time_left);
    state.settings.BeginTurn(clock.TickCount());
    ThinkStrong(state, state.last_decision);
    const int32_t elapsed = state.settings.Elapsed(clock.TickCount());
    // Besides the turn limit, a game clock also caps the turn at its share of the remaining time
    // over kMovesToPlan, with 100 ms of slack.
    EXPECT_LT(elapsed, c.turn);
    if (c.time_left > 0) {
      EXPECT_LT(elapsed, c.time_left / kMovesToPlan + 100);
    }
  }
}

}  // namespace
}  // namespace quintet
