#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/thread_count.h"
#include "platform/worker_launcher.h"
#include "support/test_support.h"

namespace quintet {
namespace {

TEST(SystemClock, SleepLetsTheTickCountAdvanceAtLeastThatFar) {
  SystemClock clock;
  const uint32_t before = clock.TickCount();
  clock.Sleep(20);
  EXPECT_GE(clock.TickCount() - before, 20u);  // unsigned difference: correct across a wrap
}

TEST(SystemClock, SleepOfNoTimeOrLessReturnsAtOnce) {
  // Taken as an unsigned count, these would sleep for weeks; a minute is far beyond any machine's hiccup.
  SystemClock clock;
  for (const int32_t milliseconds : {0, -5, INT32_MIN}) {
    SCOPED_TRACE(milliseconds);
    const uint32_t before = clock.TickCount();
    clock.Sleep(milliseconds);
    EXPECT_LT(clock.TickCount() - before, 60000u);
  }
}

TEST(ThreadLauncher, RunsEveryWorkerAndTellsWhileOneRuns) {
  ThreadLauncher launcher;
  std::atomic<bool> release{false};
  std::atomic<int32_t> done{0};
  const int32_t blocked = launcher.Start([&] {
    while (!release.load()) {
    }
    done.fetch_add(1);
  });
  const int32_t quick = launcher.Start([&] { done.fetch_add(1); });
  EXPECT_EQ(blocked, 1);
  EXPECT_EQ(quick, 2);
  EXPECT_TRUE(launcher.IsRunning(blocked));
  while (launcher.IsRunning(quick)) {
  }
  EXPECT_TRUE(launcher.IsRunning(blocked));
  release.store(true);
  while (launcher.IsRunning(blocked)) {
  }
  EXPECT_EQ(done.load(), 2);
  launcher.JoinAll();
  EXPECT_FALSE(launcher.IsRunning(blocked));
  EXPECT_EQ(launcher.Start([] {}), 1);  // numbering starts again after JoinAll
}

TEST(ThreadLauncher, KeepsItsThreadsForLaterRoundsAndRunsEachWorkerOnce) {
  std::atomic<int32_t> runs{0};
  {
    ThreadLauncher launcher;
    for (const int32_t workers : {3, 2, 5, 1}) {
      SCOPED_TRACE(workers);
      std::vector<std::atomic<int32_t>> ran(static_cast<size_t>(workers));
      std::vector<int32_t> ids;
      for (auto& count : ran) {
        ids.push_back(launcher.Start([&count, &runs] {
          count.fetch_add(1);
          runs.fetch_add(1);
        }));
      }
      for (const int32_t id : ids) {
        while (launcher.IsRunning(id)) {
        }
      }
      for (const auto& count : ran) EXPECT_EQ(count.load(), 1);  // seen once IsRunning said it ended
      launcher.JoinAll();
    }
    EXPECT_EQ(launcher.ThreadCount(), 5u);  // the most workers of one round, no more
  }                                         // the kept threads end with the launcher
  EXPECT_EQ(runs.load(), 11);
}

TEST(ThreadLauncher, WhenTheSystemGivesNoMoreThreadsStartRefusesTheWorkerAndTheThreadsItHasGoOn) {
  ThreadLauncher launcher(ThreadLauncher::ThreadLife::kKept, testing::SystemThreadsUpTo(2));
  std::atomic<int32_t> runs{0};
  for (int32_t round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < 3; ++i) ids.push_back(launcher.Start([&runs] { runs.fetch_add(1); }));
    // The third worker would need a third thread: it is refused (identifier 0) and never runs.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 0}));
    EXPECT_FALSE(launcher.IsRunning(0));
    launcher.JoinAll();
    EXPECT_EQ(runs.load(), 2 * (round + 1));
  }
  EXPECT_EQ(launcher.ThreadCount(), 2u);
}

struct ThreadLifeCase {
  const char* name;
  ThreadLauncher::ThreadLife life;
  int32_t threads_started;  // over two rounds of three workers
  size_t threads_after_round;
};

TEST(ThreadLauncher, KeptThreadsServeLaterRoundsAndThreadsForOneRoundEndWithIt) {
  // clang-format off
  const std::vector<ThreadLifeCase> cases = {
      {"kept", ThreadLauncher::ThreadLife::kKept, 3, 3},
      {"one round", ThreadLauncher::ThreadLife::kOneRound, 6, 0},
  };
  // clang-format on
  for (const ThreadLifeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int32_t> started{0};
    ThreadLauncher launcher(c.life, [&started](std::function<void()> body) {
      started.fetch_add(1);
      return ThreadLauncher::StartSystemThread(std::move(body));
    });
    std::atomic<int32_t> runs{0};
    for (int32_t round = 0; round < 2; ++round) {
      for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(launcher.Start([&runs] { runs.fetch_add(1); }), i + 1);
      launcher.JoinAll();
      EXPECT_EQ(launcher.ThreadCount(), c.threads_after_round);
    }
    EXPECT_EQ(runs.load(), 6);
    EXPECT_EQ(started.load(), c.threads_started);
  }
}

TEST(WorkerLaunchers, IdentifierZeroAndUnknownIdentifiersAreNotRunning) {
  ThreadLauncher threads;
  InlineLauncher inline_launcher;
  for (const WorkerLauncher* launcher :
       {static_cast<const WorkerLauncher*>(&threads), static_cast<const WorkerLauncher*>(&inline_launcher)}) {
    EXPECT_FALSE(launcher->IsRunning(0));
    EXPECT_FALSE(launcher->IsRunning(-1));
    EXPECT_FALSE(launcher->IsRunning(7));
  }
}

/// The fewest threads of many readings of the process's count: a thread that has just been joined, or that a
/// runtime starts for a moment, can only add to a reading, so the fewest is the threads that stay.
std::optional<int32_t> FewestThreads() {
  std::optional<int32_t> fewest = ProcessThreadCount();
  for (int32_t i = 0; i < 1000 && fewest; ++i) {
    std::this_thread::yield();
    fewest = std::min(*fewest, ProcessThreadCount().value_or(*fewest));
  }
  return fewest;
}

TEST(ProcessThreadCount, CountsThreadsWhileTheyLiveWhereTheSystemTells) {
  // A thread started and ended first, so that threads a sanitizer starts with the first one are there already.
  std::thread([] {}).join();
  const std::optional<int32_t> before = FewestThreads();
#ifdef __linux__
  ASSERT_TRUE(before.has_value());
#endif
  if (!before) GTEST_SKIP() << "this system does not tell";
  EXPECT_GE(*before, 1);
  constexpr int32_t kThreads = 3;
  std::atomic<bool> release{false};
  std::vector<std::thread> threads;
  for (int32_t i = 0; i < kThreads; ++i) {
    threads.emplace_back([&release] {
      while (!release.load()) std::this_thread::yield();
    });
  }
  EXPECT_EQ(FewestThreads(), *before + kThreads);
  release.store(true);
  for (std::thread& thread : threads) thread.join();
  // A joined thread leaves the system's count a moment after join returns: read until it has.
  std::optional<int32_t> after = FewestThreads();
  for (int32_t i = 0; i < 100 && after != before; ++i) after = FewestThreads();
  EXPECT_EQ(after, before);
}

TEST(InlineLauncher, RunsEachWorkerToItsEndBeforeStartReturns) {
  InlineLauncher launcher;
  std::vector<int32_t> order;
  EXPECT_EQ(launcher.Start([&] { order.push_back(1); }), 1);
  order.push_back(0);
  EXPECT_EQ(launcher.Start([&] { order.push_back(2); }), 2);
  EXPECT_FALSE(launcher.IsRunning(2));
  EXPECT_EQ(order, (std::vector<int32_t>{1, 0, 2}));
}

}  // namespace
}  // namespace quintet
