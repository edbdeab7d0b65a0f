#include "search/search_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/large_memory.h"
#include "search/engine_state.h"
#include "search/search_driver.h"
#include "search/search_test_support.h"
#include "support/test_support.h"

namespace quintet {
namespace {

using testing::CountingLauncher;
using testing::Decide;
using testing::Decision;
using testing::RandomQuietBoard;
using testing::SquaresOf;
using testing::TestEngine;

/// Hands every other start to kept threads and refuses the rest, as a system short of threads would.
class EveryOtherStartRefused final : public WorkerLauncher {
 public:
  int32_t Start(std::function<void()> entry) override {
    if (++asked_ % 2 == 0) return 0;
    return threads.Start(std::move(entry));
  }
  bool IsRunning(int32_t id) const override { return threads.IsRunning(id); }
  void JoinAll() override { threads.JoinAll(); }

  ThreadLauncher threads;

 private:
  int32_t asked_ = 0;
};

/// Decides a series of positions with the pruned search on the state (one kept table, as in play) and with
/// the node-exact search in a test engine, and expects the same best list and reply every time.
void ExpectNodeExactDecisions(EngineState& pruned, uint32_t seed, int32_t positions, int32_t depth_limit) {
  std::mt19937 random(seed);
  TestEngine exact;
  for (int32_t i = 0; i < positions; ++i) {
    SCOPED_TRACE("position " + std::to_string(i));
    const Board board = RandomQuietBoard(random);
    const Decision expected = Decide(exact, board, {1, 1}, SearchMode::kNodeExact, depth_limit, {});
    const Decision decision = Decide(pruned, board, {1, 1}, SearchMode::kPruned, depth_limit);
    ASSERT_EQ(SquaresOf(decision.best_list), SquaresOf(expected.best_list));
    ASSERT_EQ(decision.reply, expected.reply);
  }
}

struct PoolCase {
  const char* name;
  int32_t threads;
};

TEST(SearchPool, OnKeptThreadsEveryDecisionEqualsTheNodeExactOneAndNoMoreThreadsAreKeptThanSearch) {
  // clang-format off
  const std::vector<PoolCase> cases = {
      {"the calling thread and one helper", 2},
      {"the calling thread and five helpers", 6},
  };
  // clang-format on
  for (const PoolCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeClock clock;
    testing::ScriptedRandom random;
    ThreadLauncher threads;
    EngineState state(clock, random, threads, testing::kTestTableBytes, c.threads);
    ExpectNodeExactDecisions(state, 17, 40, 4);
    // Dozens of roots a decision, and still only the helpers.
    EXPECT_EQ(threads.ThreadCount(), static_cast<size_t>(c.threads - 1));
  }
}

TEST(SearchPool, WhenNoHelperCanBeStartedTheCallingThreadSearchesEveryRoot) {
  testing::FakeClock clock;
  testing::ScriptedRandom random;
  CountingLauncher refusing(true);
  EngineState state(clock, random, refusing, testing::kTestTableBytes, 4);
  ExpectNodeExactDecisions(state, 23, 30, 4);
  EXPECT_GT(refusing.starts, 0) << "the pool asked, and was refused";
  EXPECT_EQ(refusing.joins, 30);
}

TEST(SearchPool, WhenSomeHelpersCannotBeStartedTheOthersAndTheCallingThreadSearchTheirRoots) {
  testing::FakeClock clock;
  testing::ScriptedRandom random;
  EveryOtherStartRefused launcher;
  EngineState state(clock, random, launcher, testing::kTestTableBytes, 5);
  ExpectNodeExactDecisions(state, 29, 30, 4);
  EXPECT_LE(launcher.threads.ThreadCount(), 2u);
}

TEST(SearchPool, WithOneThreadItStartsNothingAndWaitsForNothing) {
  testing::FakeClock clock;
  testing::ScriptedRandom random;
  CountingLauncher launcher;
  EngineState state(clock, random, launcher, testing::kTestTableBytes, 1);
  state.pool.Prepare();
  ExpectNodeExactDecisions(state, 31, 10, 4);
  EXPECT_EQ(launcher.starts, 0);
  EXPECT_EQ(launcher.joins, 1) << "only Prepare's";
}

TEST(SearchPool, PrepareStartsEveryHelperOnceAndADecisionWakesNoMoreHelpersThanItHasRootsBeyondOne) {
  CountingLauncher launcher;
  SearchPool pool(launcher, 4);
  pool.Prepare();
  pool.Prepare();
  EXPECT_EQ(launcher.starts, 3);
  EXPECT_EQ(launcher.joins, 1);

  // Two roots: one helper and the calling thread; no roots: nobody.
  testing::TestEngine engine;
  engine.state.settings.DepthLimit = 3;
  engine.state.table.Allocate();
  const Board board = testing::DrawBoard({"X"}, 1, 1);
  const SearchPosition root(board);
  SharedSearch shared(engine.state.table);
  const SearchContext context{
      engine.state.settings, engine.state.counters, engine.state.log, engine.state.clock, &shared, &root};
  for (const size_t roots_count : {size_t{2}, size_t{0}}) {
    SCOPED_TRACE(roots_count);
    std::vector<SearchTask> tasks = {{2, 1, -77}, {1, 2, -77}};
    tasks.resize(roots_count);
    RootQueue roots;
    roots.Share(tasks.data(), tasks.size(), root);
    launcher.starts = 0;
    launcher.joins = 0;
    pool.Run(roots, context);
    EXPECT_EQ(launcher.starts, roots_count == 0 ? 0 : 1);
    EXPECT_EQ(launcher.joins, roots_count == 0 ? 0 : 1);
    for (const SearchTask& task : tasks) EXPECT_NE(task.score, -77);
  }
}

struct MemoryCase {
  const char* name;
  size_t limit;  // the largest block of memory the table can have
};

TEST(SearchPool, ATableWithoutMemoryOrWithLittleLeavesEveryDecisionAsTheNodeExactOne) {
  // clang-format off
  const std::vector<MemoryCase> cases = {
      {"no memory at all", 0},
      {"one bucket", 64},
      {"64 KiB of the 1 MiB asked for", size_t{64} << 10},
  };
  // clang-format on
  for (const MemoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeClock clock;
    testing::ScriptedRandom random;
    ThreadLauncher threads;
    EngineState state(clock, random, threads, testing::kTestTableBytes, 3,
                      [&c](size_t bytes) { return bytes <= c.limit ? AllocateLargeMemory(bytes) : LargeMemory(); });
    ExpectNodeExactDecisions(state, 37, 40, 5);
    EXPECT_EQ(state.table.Bytes(), c.limit);
  }
}

}  // namespace
}  // namespace quintet
