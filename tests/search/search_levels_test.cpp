#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "search/search_driver.h"
#include "search/search_test_support.h"
#include "support/test_support.h"

namespace quintet {
namespace {

using testing::DrawOnto;
using testing::Squares;
using testing::SquaresOf;
using testing::TestEngine;

// BLACK's two in a column below WHITE's three scattered stones. At depth 7 both ends of the two, (17, 15) and
// (17, 18), are best; searched two plies deeper only (17, 15) is.
void DrawTwoBelowThree(Board& board) {
  DrawOnto(board,
           {
               "OO..",
               "....",
               "O...",
               "....",
               "...X",
               "...X",
           },
           14, 12);
}
constexpr std::pair<int32_t, int32_t> kRecommended = {17, 18};  // among the best at depth 7 only

constexpr uint32_t kTurnStart = 5000;
constexpr int32_t kTurnMilliseconds = 2000;

/// A test engine at a level on that position, its turn begun; when stop_at is given, the clock jumps past the
/// turn's limit (less its margin) as soon as the search of that depth begins, so that the search cannot finish.
struct LevelEngine {
  TestEngine engine;
  std::vector<std::string> messages;

  LevelEngine(SearchMode mode, int32_t level, std::optional<int32_t> stop_at) {
    EngineState& state = engine.state;
    state.search_settings.search_mode = mode;
    state.search_settings.max_depth = level;
    state.settings.TimeoutTurn = kTurnMilliseconds;
    state.settings.TurnStartTick = static_cast<int32_t>(kTurnStart);
    engine.clock.Set(kTurnStart);
    const std::string jump_at = stop_at ? "Deeper: " + std::to_string(*stop_at) + " begun" : "";
    state.log.Attach([this, jump_at](std::string_view message) {
      messages.emplace_back(message);
      if (!jump_at.empty() && message == jump_at) engine.clock.Set(kTurnStart + kTurnMilliseconds);
    });
    DrawTwoBelowThree(state.board);
  }

  bool Logged(std::string_view message) const {
    return std::find(messages.begin(), messages.end(), message) != messages.end();
  }
};

TEST(DeepLevel, PlaysTheDeepestSearchThatFinishedAndLeavesNoTraceOfOneThatDidNot) {
  struct LevelCase {
    const char* name;
    int32_t level;
    std::optional<int32_t> stop_at;
    std::string reply;
    int32_t depth;
    std::vector<std::string> deeper_log;  // what the driver logs of its deeper searches
  };
  const LevelCase cases[] = {
      {"depth 9 finishes", 9, std::nullopt, "16,14", 9, {"Deeper: 9 begun", "Deeper: 9 done 0"}},
      {"depth 9 cannot finish: depth 7 decides", 9, 9, "16,17", 7, {"Deeper: 9 begun", "Deeper: 9 stopped"}},
      {"depth 11 cannot finish: depth 9 decides",
       11,
       11,
       "16,14",
       9,
       {"Deeper: 9 begun", "Deeper: 9 done 0", "Deeper: 11 begun", "Deeper: 11 stopped"}},
      {"the default searches no deeper", 7, std::nullopt, "16,17", 7, {}},
  };
  for (SearchMode mode : {SearchMode::kPruned, SearchMode::kNodeExact}) {
    for (const LevelCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (mode == SearchMode::kPruned ? ", pruned" : ", node-exact"));
      LevelEngine level(mode, c.level, c.stop_at);
      EngineState& state = level.engine.state;
      level.engine.random.Push(0);  // the draw over a best list of one

      EXPECT_EQ(SearchBestMove(state, kRecommended.first, kRecommended.second), c.reply);
      EXPECT_EQ(state.last_decision.depth, c.depth);
      std::vector<std::string> deeper_log;
      for (const std::string& message : level.messages) {
        if (message.starts_with("Deeper: ")) deeper_log.push_back(message);
      }
      EXPECT_EQ(deeper_log, c.deeper_log);
      EXPECT_TRUE(level.Logged("Depth: " + std::to_string(c.depth)));
      EXPECT_TRUE(level.Logged("Time up: 0"));
      EXPECT_FALSE(state.last_decision.time_ran_out);
      // A search that ran out of its time narrows no later roots.
      EXPECT_EQ(state.settings.TimeUpFlag.load(), 0);

      // The next decision, on the same position with a new turn, lists every adjacent square as its roots and
      // finds what an engine that never searched deeper finds, whatever the aborted search left in the table.
      ResetBoard(state.board);
      DrawTwoBelowThree(state.board);
      state.search_settings.max_depth = kSearchDepth;
      state.settings.TimeoutTurn = testing::kNeverTimeUp;
      CandidateList next_best;
      SearchBestMove(state, kRecommended.first, kRecommended.second, &next_best);
      TestEngine fresh;
      fresh.state.search_settings.search_mode = mode;
      fresh.state.settings.TimeoutTurn = testing::kNeverTimeUp;
      DrawTwoBelowThree(fresh.state.board);
      CandidateList fresh_best;
      SearchBestMove(fresh.state, kRecommended.first, kRecommended.second, &fresh_best);
      EXPECT_EQ(state.last_decision.candidates.size(), fresh.state.last_decision.candidates.size());
      EXPECT_EQ(SquaresOf(next_best), SquaresOf(fresh_best));
      EXPECT_EQ(SquaresOf(next_best), (Squares{{17, 15}, {17, 18}}));
    }
  }
}

TEST(DeepLevel, ADeeperSearchBeginsOnlyWhenTheTimeLeftLooksEnough) {
  // The turn is nearly spent when the depth-7 search ends: no deeper search begins, and depth 7 decides.
  LevelEngine level(SearchMode::kPruned, 15, std::nullopt);
  EngineState& state = level.engine.state;
  state.settings.TurnStartTick = static_cast<int32_t>(kTurnStart - (kTurnMilliseconds - 300));
  EXPECT_EQ(SearchBestMove(state, kRecommended.first, kRecommended.second), "16,17");
  EXPECT_EQ(state.last_decision.depth, 7);
  EXPECT_TRUE(level.Logged("Deeper: 9 not begun"));
  EXPECT_EQ(state.settings.TimeUpFlag.load(), 0);
}

}  // namespace
}  // namespace quintet
