/*
 * Tests the pool that spreads a decision's roots over the calling thread and helper threads. Most
 * tests build an EngineState with a thread count and a launcher, run random quiet positions
 * through the pruned search with ExpectNodeExactDecisions, check every best list and reply against
 * a separate node-exact engine, and then read the launcher's starts, joins or kept threads to see
 * what the pool did. Other tests call SearchPool::Run directly on a RootQueue shared over a task
 * array, or give the pool a scripted RootsSearch that throws on the calling thread or on the
 * helpers.
 */
#include "search/search_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/large_memory.h"
#include "search/candidates.h"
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

/// Decides a series of positions with the pruned search on the state (one kept table, as in play) and with
/// the node-exact search in a test engine, and expects the same best list and reply every time.
void ExpectNodeExactDecisions(EngineState& pruned, uint32_t seed, int32_t positions, int32_t depth_limit) {
  // A fixed seed gives both searches the same series of boards.
  std::mt19937 random(seed);
  TestEngine exact;
  for (int32_t i = 0; i < positions; ++i) {
    SCOPED_TRACE("position " + std::to_string(i));
    const Board board = RandomQuietBoard(random);
    // The exact engine is made once and reused for every position, while the pruned search runs on
    // the caller's state, so its table carries from one decision to the next.
    const Decision expected = Decide(exact, board, {1, 1}, SearchMode::kNodeExact, depth_limit, {});
    const Decision decision = Decide(pruned, board, {1, 1}, SearchMode::kPruned, depth_limit);
    // ASSERT returns only from this helper, so the first mismatch ends the series; the failure
    // still counts for the calling test.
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
    // The last argument counts the calling thread too, so 2 means one helper and 6 means five.
    EngineState state(clock, random, threads, testing::kTestTableBytes, c.threads);
    // Seed 17, 40 positions, depth limit 4.
    ExpectNodeExactDecisions(state, 17, 40, 4);
    // Dozens of roots a decision, and still only the helpers.
    EXPECT_EQ(threads.ThreadCount(), static_cast<size_t>(c.threads - 1));
  }
}

TEST(SearchPool, WhenNoHelperCanBeStartedTheCallingThreadSearchesEveryRoot) {
  testing::FakeClock clock;
  testing::ScriptedRandom random;
  // Constructed with true, this launcher refuses every start but still counts the attempts and the
  // joins.
  CountingLauncher refusing(true);
  EngineState state(clock, random, refusing, testing::kTestTableBytes, 4);
  ExpectNodeExactDecisions(state, 23, 30, 4);
  EXPECT_GT(refusing.starts, 0) << "the pool asked, and was refused";
  // Thirty positions, thirty joins: the pool still joins once per decision even when no helper
  // ever started.
  EXPECT_EQ(refusing.joins, 30);
}

TEST(SearchPool, WhenTheSystemGivesFewerThreadsThanHelpersTheOthersAndTheCallingThreadSearchTheirRoots) {
  testing::FakeClock clock;
  testing::ScriptedRandom random;
  // Four helpers asked for at every decision, two threads to be had.
  ThreadLauncher launcher(ThreadLauncher::ThreadLife::kKept, testing::SystemThreadsUpTo(2));
  // Five threads means four helpers asked for at each decision, yet only two system threads can be
  // had and kept.
  EngineState state(clock, random, launcher, testing::kTestTableBytes, 5);
  ExpectNodeExactDecisions(state, 29, 30, 4);
  EXPECT_EQ(launcher.ThreadCount(), 2u);
}

TEST(SearchPool, WithOneThreadItStartsNothingAndWaitsForNothing) {
  testing::FakeClock clock;
  testing::ScriptedRandom random;
  CountingLauncher launcher;
  EngineState state(clock, random, launcher, testing::kTestTableBytes, 1);
  // Prepare runs before the decisions so its single join is counted; the ten decisions add no
  // starts and no joins.
  state.pool.Prepare();
  ExpectNodeExactDecisions(state, 31, 10, 4);
  EXPECT_EQ(launcher.starts, 0);
  EXPECT_EQ(launcher.joins, 1) << "only Prepare's";
}

TEST(SearchPool, PrepareStartsEveryHelperOnceAndADecisionWakesNoMoreHelpersThanItHasRootsBeyondOne) {
  CountingLauncher launcher;
  SearchPool pool(launcher, 4);
  pool.Prepare();
  // The second Prepare starts nothing new: four threads give 3 helper starts in all, and one join
  // across both calls.
  pool.Prepare();
  EXPECT_EQ(launcher.starts, 3);
  EXPECT_EQ(launcher.joins, 1);

  // Two roots: one helper and the calling thread; no roots: nobody.
  testing::TestEngine engine;
  engine.state.settings.DepthLimit = 3;
  // The table is allocated before SharedSearch is built on it, since the pool is run here without
  // the driver.
  engine.state.table.Allocate();
  const Board board = testing::DrawBoard({"X"}, 1, 1);
  const SearchPosition root(board);
  SharedSearch shared(engine.state.table);
  // Run reads the root position and the shared search through these pointers, so both must outlive
  // the call.
  const SearchContext context{
      engine.state.settings, engine.state.counters, engine.state.log, engine.state.clock, &shared, &root};
  for (const size_t roots_count : {size_t{2}, size_t{0}}) {
    SCOPED_TRACE(roots_count);
    // Each task is x, y, score; -77 marks a root whose score was never written.
    std::vector<SearchTask> tasks = {{2, 1, -77}, {1, 2, -77}};
    // Resizing to 0 leaves an empty queue; for 2 both tasks stay.
    tasks.resize(roots_count);
    RootQueue roots;
    roots.Share(tasks.data(), tasks.size(), root);
    // The counters are reset so each Run is measured on its own.
    launcher.starts = 0;
    launcher.joins = 0;
    pool.Run(roots, context);
    EXPECT_EQ(launcher.starts, roots_count == 0 ? 0 : 1);
    EXPECT_EQ(launcher.joins, roots_count == 0 ? 0 : 1);
    // With no tasks this loop checks nothing; with two it shows that both roots were scored.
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
    // In every case the table ends up with exactly the limit, even with no memory at all, and the
    // decisions above still matched.
    EXPECT_EQ(state.table.Bytes(), c.limit);
  }
}

/// A decision's roots on the engine's board, searched by the pool from a frame of their own as the driver
/// does: the queue, the root position and the context end with the frame, whether Run returns or throws.
void RunFromItsOwnFrame(SearchPool& pool, EngineState& state, std::vector<SearchTask>& tasks) {
  // A new decision starts in the table before the shared search is built on it.
  state.table.NewDecision();
  const SearchPosition root(state.board);
  SharedSearch shared(state.table);
  RootQueue roots;
  roots.Share(tasks.data(), tasks.size(), root);
  const SearchContext context{state.settings, state.counters, state.log, state.clock, &shared, &root};
  pool.Run(roots, context);
}

// Each scripted pool has kHelpers + 1 threads, the calling thread included.
constexpr int32_t kHelpers = 3;

TEST(SearchPool, AThrowOnTheCallingThreadReachesTheCallerOnlyOnceEveryHelperHasLeftTheDecision) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int32_t> helpers_at_a_root{0};
  std::atomic<int32_t> helpers_inside{0};
  std::atomic<bool> caller_threw{false};
  // The calling thread throws once every helper is at a root; each helper ends that root only afterwards,
  // and takes more while the queue hands them out.
  const SearchPool::RootsSearch search = [&](const SearchContext&, RootQueue& roots, SearchTask*& searching) {
    if (std::this_thread::get_id() == caller) {
      while (helpers_at_a_root.load() < kHelpers) std::this_thread::yield();
      caller_threw.store(true);
      throw std::bad_alloc();
    }
    // Raised before taking a root and lowered only after the last one, so zero afterwards means
    // every helper's call has returned.
    helpers_inside.fetch_add(1);
    searching = roots.Take();
    helpers_at_a_root.fetch_add(1);
    while (!caller_threw.load()) std::this_thread::yield();
    // Scores 1 on the root already held and on any the queue still gives out after the throw.
    for (; searching != nullptr; searching = roots.Take()) searching->score = 1;
    helpers_inside.fetch_sub(1);
  };
  TestEngine engine;
  ThreadLauncher threads;
  SearchPool pool(threads, kHelpers + 1, search);
  std::vector<SearchTask> tasks;
  // One task per column of row 1, all scored 0, so a score of 1 shows that a helper finished that
  // root.
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) tasks.push_back({x, 1, 0});

  // The queue and the context die while the exception unwinds, so the check below confirms that no
  // helper was still inside at that moment.
  EXPECT_THROW(RunFromItsOwnFrame(pool, engine.state, tasks), std::bad_alloc);
  EXPECT_EQ(helpers_inside.load(), 0);
  // At least kHelpers, because each helper held a root at the time of the throw.
  EXPECT_GE(std::count_if(tasks.begin(), tasks.end(), [](const SearchTask& task) { return task.score == 1; }), kHelpers)
      << "each helper ended the root it was at";
}

TEST(SearchPool, AHelperThatThrowsLeavesItsRootToTheCallingThreadAndTheDecisionUnchanged) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int32_t> helpers_failed{0};
  // Each helper takes a root and fails on it; the calling thread starts once they all have.
  const SearchPool::RootsSearch search = [&](const SearchContext& context, RootQueue& roots, SearchTask*& searching) {
    if (std::this_thread::get_id() != caller) {
      // Recording the taken root before throwing is what lets the pool hand it back to the calling
      // thread.
      searching = roots.Take();
      helpers_failed.fetch_add(1);
      throw std::bad_alloc();
    }
    while (helpers_failed.load() < kHelpers) std::this_thread::yield();
    SearchRoots(context, roots, searching);
  };
  TestEngine engine;
  TestEngine exact;
  engine.state.settings.TimeoutTurn = testing::kNeverTimeUp;
  // Depth 4 here matches the depth given to the exact reference below.
  engine.state.settings.DepthLimit = 4;
  engine.state.table.Allocate();
  ThreadLauncher threads;
  SearchPool pool(threads, kHelpers + 1, search);
  std::mt19937 random(41);
  for (int32_t i = 0; i < 10; ++i) {
    SCOPED_TRACE("position " + std::to_string(i));
    engine.state.board = RandomQuietBoard(random);
    CandidateList candidates;
    ListAdjacentCandidates(engine.state.board, candidates);
    // A score that no searched root can keep, so any task left with it was never searched.
    constexpr int32_t kUnscored = -1000;
    std::vector<SearchTask> tasks;
    for (const CandidateSquare& square : candidates) tasks.push_back({square.x, square.y, kUnscored});
    // The pool is reused across positions, so the failure count starts again each time.
    helpers_failed.store(0);
    // Only messages logged for this position are counted.
    const size_t messages_before = engine.log.Messages().size();

    RunFromItsOwnFrame(pool, engine.state, tasks);

    const Decision expected = Decide(exact, engine.state.board, {1, 1}, SearchMode::kNodeExact, 4, {});
    EXPECT_EQ(SquaresOf(FormBestList(tasks)), SquaresOf(expected.best_list));
    EXPECT_TRUE(
        std::none_of(tasks.begin(), tasks.end(), [](const SearchTask& task) { return task.score == kUnscored; }));
    const std::vector<std::string> messages = engine.log.Messages();
    // One message per failing helper: each of the three roots was searched again exactly once.
    EXPECT_EQ(std::count(messages.begin() + static_cast<std::ptrdiff_t>(messages_before), messages.end(),
                         "A search helper failed; the calling thread searches its root again"),
              kHelpers);
  }
}

}  // namespace
}  // namespace quintet
