#include "search/pruned_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "board/zobrist.h"
#include "search/candidates.h"
#include "search/minimax.h"
#include "search/search_driver.h"
#include "search/search_test_support.h"
#include "support/test_support.h"
#include "threats/search_position.h"
#include "threats/threat_scan.h"

namespace quintet {
namespace {

using testing::Decide;
using testing::Decision;
using testing::kNeverTimeUp;
using testing::RandomQuietBoard;
using testing::SquaresOf;
using testing::TestEngine;

TEST(PrunedSearch, OnAThousandRandomPositionsEveryDecisionEqualsTheNodeExactOne) {
  std::mt19937 random(12);
  TestEngine exact_engine;
  TestEngine pruned_engine;  // one table for all positions, aged from decision to decision as in play
  int64_t exact_nodes = 0;
  int64_t pruned_nodes = 0;
  for (int32_t i = 0; i < 1000; ++i) {
    const Board board = RandomQuietBoard(random);
    const int32_t depth = 3 + i % 3;
    CandidateList roots;
    ListAdjacentCandidates(board, roots);
    // Recommend a root, or a square that is none, so that all three choice rules come up.
    const std::pair<int32_t, int32_t> recommended =
        i % 4 == 0 || roots.empty() ? std::pair{1, 1} : std::pair{roots[i % roots.size()].x, roots[i % roots.size()].y};
    const std::vector<int32_t> draws = {static_cast<int32_t>(random() % 64)};
    SCOPED_TRACE("position " + std::to_string(i) + ", depth " + std::to_string(depth));

    const Decision exact = Decide(exact_engine, board, recommended, SearchMode::kNodeExact, depth, draws);
    const Decision pruned = Decide(pruned_engine, board, recommended, SearchMode::kPruned, depth, draws);
    ASSERT_EQ(SquaresOf(pruned.best_list), SquaresOf(exact.best_list));
    ASSERT_EQ(pruned.reply, exact.reply);
    exact_nodes += exact.nodes;
    pruned_nodes += pruned.nodes;
  }
  EXPECT_EQ(exact_engine.random.draw_maxima, pruned_engine.random.draw_maxima);
  EXPECT_LT(pruned_nodes * 2, exact_nodes);
}

/// A clock that stands still and, at one of its readings, proves a root score as another worker would in the
/// middle of this worker's search: a worker reads the clock at its first node and then once 64 more nodes
/// have passed.
class FloorRaisingClock final : public Clock {
 public:
  uint32_t TickCount() override {
    if (readings_left_-- == 0 && shared_ != nullptr) shared_->ProveRootScore(score_);
    return 0;
  }
  void Sleep(int32_t) override {}

  void RaiseAt(SharedSearch* shared, int32_t reading, int32_t score) {
    shared_ = shared;
    readings_left_ = reading;
    score_ = score;
  }

 private:
  SharedSearch* shared_ = nullptr;
  int32_t readings_left_ = -1;
  int32_t score_ = 0;
};

TEST(PrunedSearch, ARootAboveTheFloorKeepsItsExactScoreAndOneAtOrBelowItStaysThere) {
  std::mt19937 random(34);
  FloorRaisingClock clock;
  testing::ScriptedRandom scripted;
  InlineLauncher workers;
  EngineState state(clock, scripted, workers, testing::kTestTableBytes);
  state.settings.TimeoutTurn = kNeverTimeUp;
  state.settings.DepthLimit = 4;
  state.table.Allocate();
  const SearchContext context{state.settings, state.counters, state.log, state.clock};
  int32_t checked = 0;
  for (int32_t i = 0; i < 120; ++i) {
    const Board board = RandomQuietBoard(random);
    CandidateList roots;
    ListAdjacentCandidates(board, roots);
    std::vector<int32_t> exact_scores;
    for (const CandidateSquare& root : roots) {
      SearchTask exact{root.x, root.y, 0};
      SearchWorker(context, board, exact);
      exact_scores.push_back(exact.score);
    }
    // First every root under a floor that rises to its value or above part of the way through its search, then
    // every root under a floor below its value, on the same table: what the first pass stored about nodes that it
    // cut at the risen floor must not mislead the second.
    for (const bool above_value : {true, false}) {
      for (size_t r = 0; r < roots.size(); ++r) {
        const int32_t exact = exact_scores[r];
        SharedSearch shared(state.table);
        if (above_value) {
          clock.RaiseAt(&shared, static_cast<int32_t>(random() % 4), exact + 1 + static_cast<int32_t>(random() % 3));
        } else {
          const int32_t proven = exact - static_cast<int32_t>(random() % 2);
          if (proven > SharedSearch::kFirstFloor) shared.ProveRootScore(proven);
        }
        SearchContext with_floor = context;
        with_floor.shared = &shared;
        SearchTask pruned{roots[r].x, roots[r].y, 0};
        PrunedSearchWorker(with_floor, board, pruned);
        clock.RaiseAt(nullptr, -1, 0);
        const int32_t floor = shared.Floor();
        SCOPED_TRACE("position " + std::to_string(i) + " root " + std::to_string(roots[r].x) + "," +
                     std::to_string(roots[r].y) + " exact " + std::to_string(exact) + " floor " +
                     std::to_string(floor));
        if (exact > floor) {
          ASSERT_EQ(pruned.score, exact);
        } else {
          ASSERT_LE(pruned.score, floor);
        }
        ++checked;
      }
    }
    state.table.NewDecision();
  }
  EXPECT_GT(checked, 2000);
}

/// Reads 0 for a given number of readings, then a tick far past any turn's limit; at the first such reading
/// it calls the hook, if any (on the reading thread: only where the workers run inline).
class RunningOutClock final : public Clock {
 public:
  explicit RunningOutClock(int32_t readings) : readings_left_(readings) {}
  uint32_t TickCount() override {
    if (readings_left_-- > 0) return 0;
    if (readings_left_ == -1 && at_running_out_) at_running_out_();
    return 0x7FFF0000u;
  }
  void Sleep(int32_t) override {}
  void AtRunningOut(std::function<void()> hook) { at_running_out_ = std::move(hook); }

 private:
  int32_t readings_left_;
  std::function<void()> at_running_out_;
};

/// Counts its readings; from the given reading on it reads a tick far past any turn's limit.
class CountingClock final : public Clock {
 public:
  explicit CountingClock(int32_t up_from_reading) : up_from_reading_(up_from_reading) {}
  uint32_t TickCount() override { return ++readings_ >= up_from_reading_ ? 0x7FFF0000u : 0; }
  void Sleep(int32_t) override {}
  int32_t Readings() const { return readings_; }

 private:
  int32_t up_from_reading_;
  int32_t readings_ = 0;
};

struct PrunedReadingCase {
  std::string name;
  int32_t up_from_reading;
  int64_t nodes;
  int32_t readings;
  int32_t score;
};

TEST(PrunedSearch, ReadsTheClockAtTheFirstNodeAndThenOnceSixtyFourMoreNodesHavePassed) {
  // A lone BLACK stone at depth limit 4 takes 145 nodes: the clock is read at the first node and then at
  // the first expanding node once 64 more nodes have passed (node 65, then 129). Once a reading finds the
  // time up, that node and the open replies still to come give their static values without reading again,
  // and the shared search hears of it.
  // clang-format off
  const std::vector<PrunedReadingCase> cases = {
      {"time up at the first reading", 1, 1, 1, 4},
      {"time up at the second reading", 2, 73, 2, 0},
      {"time never up", 1 << 30, 145, 3, -1},
  };
  // clang-format on
  for (const PrunedReadingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    engine.state.settings.TimeoutTurn = 1000;
    engine.state.settings.DepthLimit = 4;
    engine.state.table.Allocate();
    CountingClock clock(c.up_from_reading);
    SharedSearch shared(engine.state.table);
    const SearchContext context{engine.state.settings, engine.state.counters, engine.state.log, clock, &shared};
    SearchTask task{10, 10, 0};
    PrunedSearchWorker(context, testing::DrawBoard({}), task);
    EXPECT_EQ(engine.state.counters.MinMaxCount.load(), c.nodes);
    EXPECT_EQ(clock.Readings(), c.readings);
    EXPECT_EQ(task.score, c.score);
    EXPECT_EQ(shared.TimeRanOut(), c.up_from_reading <= c.readings);
  }
}

TEST(PrunedSearch, ADecisionCutShortByTimeLeavesNothingInTheTableThatMisleadsTheNext) {
  std::mt19937 random(56);
  TestEngine exact_engine;
  int32_t cut_short = 0;
  size_t stored_at_time_up_total = 0;
  for (int32_t i = 0; i < 40; ++i) {
    const Board board = RandomQuietBoard(random);
    SCOPED_TRACE("position " + std::to_string(i));
    // The first search runs out of time part of the way through, on the table that the second one uses (a
    // worker reads the clock at its first node and then once 64 more nodes have passed).
    RunningOutClock clock(2 + i / 2);
    testing::ScriptedRandom scripted;
    InlineLauncher workers;
    EngineState state(clock, scripted, workers, testing::kTestTableBytes);
    state.board = board;
    state.settings.TimeoutTurn = 1000;
    size_t stored_in_time = 0;
    clock.AtRunningOut([&state, &stored_in_time] { stored_in_time = state.table.StoredEntries(); });
    SearchBestMove(state, 1, 1, nullptr, 5);
    cut_short += state.settings.TimeUpFlag.load();
    // Whatever was stored once the time was up could be a cut-short value.
    if (state.settings.TimeUpFlag.load() == 1) {
      EXPECT_EQ(state.table.StoredEntries(), stored_in_time);
    }
    stored_at_time_up_total += stored_in_time;

    state.board = board;
    state.settings.TimeUpFlag = 0;  // only so that the next search lists its roots as the first did
    state.settings.TimeoutTurn = kNeverTimeUp;
    clock = RunningOutClock(1 << 30);
    CandidateList pruned_list;
    SearchBestMove(state, 1, 1, &pruned_list, 5);
    const Decision exact = Decide(exact_engine, board, {1, 1}, SearchMode::kNodeExact, 5, {});
    ASSERT_EQ(SquaresOf(pruned_list), SquaresOf(exact.best_list));
  }
  EXPECT_GE(cut_short, 35);
  EXPECT_GT(stored_at_time_up_total, 0u) << "the first searches stored something before the time ran out";
}

TEST(PrunedSearch, ALaterDecisionOfTheGameOnTheTableKeptFromTheOneBeforeEqualsTheNodeExactOne) {
  // The second decision's root is the first one's plus the engine's move and a reply that the first search
  // looked at: its table holds the positions below the new root, stored with more or fewer plies left than
  // they have now. The key keeps those apart.
  std::mt19937 random(44);
  TestEngine exact_engine;
  TestEngine pruned_engine;
  int32_t second_decisions = 0;
  for (int32_t game = 0; game < 60; ++game) {
    SCOPED_TRACE("game " + std::to_string(game));
    const int32_t depth = 4 + game % 3;
    const Board first_board = RandomQuietBoard(random);
    const Decision first = Decide(pruned_engine, first_board, {1, 1}, SearchMode::kPruned, depth, {});
    Board second_board = pruned_engine.state.board;  // with the engine's move written
    CandidateList replies;
    ListThreatCandidates(second_board, replies, pruned_engine.state.counters);
    if (replies.empty()) continue;
    const CandidateSquare reply = replies[static_cast<size_t>(game) % replies.size()];
    second_board.at(reply.x, reply.y) = WHITE;

    const Decision exact = Decide(exact_engine, second_board, {1, 1}, SearchMode::kNodeExact, depth, {});
    const Decision pruned = Decide(pruned_engine, second_board, {1, 1}, SearchMode::kPruned, depth, {});
    ASSERT_EQ(SquaresOf(pruned.best_list), SquaresOf(exact.best_list)) << "after " << first.reply;
    ASSERT_EQ(pruned.reply, exact.reply);
    ++second_decisions;
  }
  EXPECT_GE(second_decisions, 50);
}

TEST(RootQueue, EveryRootIsTakenOnceHoweverManyThreadsTake) {
  RootQueue queue;
  std::vector<SearchTask> roots;
  for (int32_t i = 0; i < 300; ++i) roots.push_back({1 + i % 20, 1 + i / 20, 0});
  queue.Share(roots.data(), roots.size(), SearchPosition(testing::DrawBoard({})));
  std::vector<std::thread> threads;
  for (int32_t i = 0; i < 8; ++i) {
    threads.emplace_back([&queue] {
      while (SearchTask* root = queue.Take()) ++root->score;
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const SearchTask& root : roots) EXPECT_EQ(root.score, 1);
  EXPECT_EQ(queue.Take(), nullptr);
}

TEST(RootQueue, TakesTheRootsBestFirstByTheirValueAfterTheMove) {
  // BLACK has four in a row on row 1 (x 1 to 4): x 5 makes five, x 6 only a lone stone beside it.
  const Board board = testing::DrawBoard({"XXXX.."});
  std::vector<SearchTask> roots = {{10, 10, 0}, {6, 1, 0}, {5, 1, 0}, {12, 12, 0}};
  RootQueue queue;
  queue.Share(roots.data(), roots.size(), SearchPosition(board));
  EXPECT_EQ(queue.Take(), &roots[2]);  // the five
  // The rest are equal after the move, and keep their candidate order.
  EXPECT_EQ(queue.Take(), &roots[0]);
  EXPECT_EQ(queue.Take(), &roots[1]);
  EXPECT_EQ(queue.Take(), &roots[3]);
  EXPECT_EQ(queue.Take(), nullptr);
}

TEST(SearchPositionKey, FollowsThePlacedStonesAndIsTheSameWhateverTheOrder) {
  std::mt19937 random(78);
  for (int32_t game = 0; game < 50; ++game) {
    const Board board = RandomQuietBoard(random);
    SearchPosition position(board);
    ASSERT_EQ(position.key(), ZobristKeys::OfBoard(board));
    std::vector<std::pair<int32_t, int32_t>> placed;
    for (int32_t ply = 0; ply < 12; ++ply) {
      const int32_t x = std::uniform_int_distribution<int32_t>(kPlayFirst, kPlayLast)(random);
      const int32_t y = std::uniform_int_distribution<int32_t>(kPlayFirst, kPlayLast)(random);
      if (position.board().at(x, y) != EMPTY) continue;
      position.Place(x, y, placed.size() % 2 == 0 ? BLACK : WHITE);
      placed.emplace_back(x, y);
      ASSERT_EQ(position.key(), ZobristKeys::OfBoard(position.board()));
    }
    const uint64_t line_key = position.key();
    // The same stones in reverse order give the same key; taking all back gives the start's.
    SearchPosition reversed(board);
    for (size_t i = placed.size(); i-- > 0;) {
      reversed.Place(placed[i].first, placed[i].second, i % 2 == 0 ? BLACK : WHITE);
    }
    EXPECT_EQ(reversed.key(), line_key);
    while (!placed.empty()) {
      position.TakeBack();
      placed.pop_back();
    }
    EXPECT_EQ(position.key(), ZobristKeys::OfBoard(board));
  }
  // Colour and cell both count.
  EXPECT_NE(ZobristKeys::Stone(BLACK, 10, 10), ZobristKeys::Stone(WHITE, 10, 10));
  EXPECT_NE(ZobristKeys::Stone(BLACK, 10, 10), ZobristKeys::Stone(BLACK, 10, 11));
}

}  // namespace
}  // namespace quintet
