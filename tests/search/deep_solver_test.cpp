#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/five_in_row.h"
#include "decision/think.h"
#include "search/candidates.h"
#include "search/search_driver.h"
#include "search/search_test_support.h"
#include "support/test_support.h"

namespace quintet {
namespace {

using testing::DrawOnto;
using testing::TestEngine;

using Stones = std::vector<std::pair<int32_t, int32_t>>;

void Place(Board& board, const Stones& stones, int32_t colour) {
  for (const auto& [x, y] : stones) board.at(x, y) = colour;
}

// BLACK's four-three: (5,5) makes the column's four (five square (5,6)) and the row's open three.
void DrawOwnFourThree(Board& board) {
  DrawOnto(board, {"....O.....", "....X.....", "....X.....", "....X.....", ".....XX..."}, 1, 1);
}

// WHITE's four-three on a square no stone touches: (10,10) makes row 10's broken four (BLACK's (15,10) closes
// its other end) and column 10's three, which its next stone (10,11) opens to four. BLACK's lone stones far
// away give the search roots that stop nothing; its stones (11,12) and (13,9) leave WHITE no win by threats
// once the four-three is stopped (without them WHITE's five stones win by threats whatever BLACK does).
constexpr std::pair<int32_t, int32_t> kPoint = {10, 10};
void DrawOpponentFourThree(Board& board) {
  Place(board, {{12, 10}, {13, 10}, {14, 10}, {10, 12}, {10, 13}}, WHITE);
  Place(board, {{15, 10}, {4, 16}, {16, 4}, {11, 12}, {13, 9}}, BLACK);
}
// BLACK's natural move there: beside its own stone, and no help against the four-three.
constexpr std::pair<int32_t, int32_t> kNatural = {16, 10};
// What stops the four-three: the point, the four's five square, the column's squares that keep it from opening.
const std::vector<ProtocolSquare> kStopsFourThree = {{9, 9}, {10, 9}, {9, 10}, {9, 8}, {9, 13}};

/// A level-9 engine on its turn, with no limit on the turn: the depth-9 search is stopped as soon as it begins
/// (the clock jumps past the turn), so the depth-7 search decides and every run is the same.
struct DeepEngine {
  TestEngine engine;
  std::vector<std::string> messages;

  explicit DeepEngine(int32_t level) {
    EngineState& state = engine.state;
    state.search_settings.max_depth = level;
    state.settings.TimeoutTurn = testing::kNeverTimeUp;
    state.settings.BeginTurn(0);
    state.log.Attach([this](std::string_view message) {
      messages.emplace_back(message);
      if (message == "Deeper: 9 begun") engine.clock.Set(static_cast<uint32_t>(testing::kNeverTimeUp));
    });
    for (int32_t i = 0; i < 4; ++i) engine.random.Push(0);
  }

  bool Logged(std::string_view message) const {
    return std::find(messages.begin(), messages.end(), message) != messages.end();
  }
  bool IsCandidate(ProtocolSquare square) const {
    const auto& candidates = engine.state.last_decision.candidates;
    return std::any_of(candidates.begin(), candidates.end(),
                       [square](const CandidateScore& candidate) { return candidate.square == square; });
  }
};

TEST(DeepLevelSolver, PlaysAProvenWinWithItsLineAndLevelsUpToSevenNeverAsk) {
  struct LevelCase {
    int32_t level;
    bool proven;
  };
  for (const LevelCase& c : {LevelCase{9, true}, LevelCase{15, true}, LevelCase{7, false}, LevelCase{1, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    DeepEngine deep(c.level);
    EngineState& state = deep.engine.state;
    DrawOwnFourThree(state.board);
    const Board before = state.board;
    const MoveSearch search = [&state](int32_t x, int32_t y) { return SearchBestMove(state, x, y); };

    const std::string reply = Think(state, search, &state.last_decision);

    const DecisionRecord& record = state.last_decision;
    if (!c.proven) {
      EXPECT_NE(record.rule, DecisionRule::kProvenWin);
      EXPECT_EQ(record.solver_nodes, 0);
      EXPECT_TRUE(std::none_of(deep.messages.begin(), deep.messages.end(),
                               [](const std::string& message) { return message.starts_with("Solver"); }));
      EXPECT_FALSE(record.outcome.has_value());
      continue;
    }
    EXPECT_EQ(reply, "4,4");
    EXPECT_EQ(record.rule, DecisionRule::kProvenWin);
    EXPECT_EQ(DecisionRuleName(record.rule), "proven-win");
    EXPECT_EQ(record.move, (ProtocolSquare{4, 4}));
    EXPECT_EQ(record.outcome, (Outcome{BLACK, 3, OutcomeBy::kProof}));
    EXPECT_GT(record.solver_nodes, 0);
    EXPECT_FALSE(record.searched);
    // The line is a win: BLACK and WHITE in turn from the move played, BLACK's last stone making five.
    ASSERT_EQ(record.line.size(), 5U);
    EXPECT_EQ(record.line.front(), record.move);
    Board played = before;
    for (size_t i = 0; i < record.line.size(); ++i) {
      int32_t& cell = played.at(record.line[i].x + 1, record.line[i].y + 1);
      ASSERT_EQ(cell, EMPTY);
      cell = i % 2 == 0 ? BLACK : WHITE;
    }
    EXPECT_TRUE(FiveOrMoreThrough(played, BLACK, record.line.back().x + 1, record.line.back().y + 1));
    EXPECT_EQ(state.board.at(5, 5), BLACK);
  }
}

TEST(DeepLevelSolver, AddsTheDefenceOffTheAdjacentSquaresAndDropsTheRootsThatLose) {
  DeepEngine deep(9);
  EngineState& state = deep.engine.state;
  DrawOpponentFourThree(state.board);
  CandidateList adjacent;
  ListAdjacentCandidates(state.board, adjacent);
  ASSERT_TRUE(std::none_of(adjacent.begin(), adjacent.end(), [](const CandidateSquare& square) {
    return square.x == kPoint.first && square.y == kPoint.second;
  }));

  const std::string reply = SearchBestMove(state, kNatural.first, kNatural.second);

  const DecisionRecord& record = state.last_decision;
  // The point is a root, though no stone touches it.
  EXPECT_TRUE(deep.Logged("Solver defence added: 10,10"));
  EXPECT_TRUE(deep.IsCandidate({kPoint.first - 1, kPoint.second - 1}));
  // The natural move lets WHITE's four-three in: gone from the roots, and not played.
  EXPECT_TRUE(deep.Logged("Solver root lost: 16,10 3"));
  EXPECT_FALSE(deep.IsCandidate({kNatural.first - 1, kNatural.second - 1}));
  EXPECT_NE(record.move, (ProtocolSquare{kNatural.first - 1, kNatural.second - 1}));
  // What is played stops the four-three, and every root that stayed had no proof against it.
  EXPECT_EQ(record.rule, DecisionRule::kSearch);
  EXPECT_NE(std::find(kStopsFourThree.begin(), kStopsFourThree.end(), record.move), kStopsFourThree.end()) << reply;
  for (const CandidateScore& candidate : record.candidates) {
    EXPECT_FALSE(deep.Logged("Solver root lost: " + SquareText(candidate.square.x + 1, candidate.square.y + 1) + " 3"));
  }
  EXPECT_LT(record.candidates.size(), adjacent.size());
  EXPECT_EQ(record.depth, 7);
  EXPECT_GT(record.solver_nodes, 0);
}

TEST(DeepLevelSolver, WhenEveryRootLosesPlaysTheLongestLoss) {
  // WHITE's four-three as above and an open three besides: blocking the three (at (2,3) or (6,3)) leaves the
  // four-three, three WHITE stones to its five; any other root leaves the open three, two.
  DeepEngine deep(9);
  EngineState& state = deep.engine.state;
  DrawOpponentFourThree(state.board);
  Place(state.board, {{3, 3}, {4, 3}, {5, 3}}, WHITE);

  const std::string reply = SearchBestMove(state, kNatural.first, kNatural.second);

  const DecisionRecord& record = state.last_decision;
  EXPECT_EQ(record.rule, DecisionRule::kLongestLoss);
  EXPECT_EQ(DecisionRuleName(record.rule), "longest-loss");
  const std::vector<ProtocolSquare> blocks = {{1, 2}, {5, 2}};
  EXPECT_NE(std::find(blocks.begin(), blocks.end(), record.move), blocks.end()) << reply;
  EXPECT_EQ(record.outcome, (Outcome{WHITE, 3, OutcomeBy::kProof}));
  // Every root is listed with its proven loss; the first of the longest, in root order, is played.
  ASSERT_FALSE(record.candidates.empty());
  const auto longest = std::max_element(
      record.candidates.begin(), record.candidates.end(),
      [](const CandidateScore& a, const CandidateScore& b) { return a.outcome->moves < b.outcome->moves; });
  for (const CandidateScore& candidate : record.candidates) {
    ASSERT_TRUE(candidate.outcome.has_value());
    EXPECT_EQ(candidate.outcome->winner, WHITE);
    EXPECT_EQ(candidate.outcome->by, OutcomeBy::kProof);
  }
  EXPECT_EQ(longest->square, record.move);
  // The line: the move played, then WHITE's proven win after it, to its five.
  ASSERT_EQ(record.line.size(), 6U);
  EXPECT_EQ(record.line.front(), record.move);
  EXPECT_FALSE(record.searched);
}

}  // namespace
}  // namespace quintet
