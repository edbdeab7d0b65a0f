#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/thread_count.h"
#include "platform/worker_launcher.h"

namespace quintet {
namespace {

TEST(SystemClock, SleepLetsTheTickCountAdvanceAtLeastThatFar) {
  SystemClock clock;
  const uint32_t before = clock.TickCount();
  clock.Sleep(20);
  EXPECT_GE(clock.TickCount() - before, 20u);  // unsigned difference: correct across a wrap
  clock.Sleep(0);
  clock.Sleep(-5);  // returns at once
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

/// The process's thread count once it reads `expected`: a joined thread leaves the system's count a moment
/// after join returns. Gives up after many readings and returns the last.
std::optional<int32_t> ThreadCountOnceItReads(int32_t expected) {
  std::optional<int32_t> count = ProcessThreadCount();
  for (int32_t i = 0; i < 100000 && count != expected; ++i) {
    std::this_thread::yield();
    count = ProcessThreadCount();
  }
  return count;
}

TEST(ProcessThreadCount, CountsAThreadWhileItLivesWhereTheSystemTells) {
  // A thread started and ended first, so that threads a sanitizer starts with the first one are there already;
  // the fewest of many readings, once that thread has left the count.
  std::thread([] {}).join();
  std::optional<int32_t> before = ProcessThreadCount();
  for (int32_t i = 0; i < 1000 && before; ++i) {
    std::this_thread::yield();
    before = std::min(*before, ProcessThreadCount().value_or(*before));
  }
#ifdef __linux__
  ASSERT_TRUE(before.has_value());
#endif
  if (!before) GTEST_SKIP() << "this system does not tell";
  EXPECT_GE(*before, 1);
  std::atomic<bool> release{false};
  std::thread thread([&release] {
    while (!release.load()) std::this_thread::yield();
  });
  EXPECT_EQ(ProcessThreadCount(), *before + 1);
  release.store(true);
  thread.join();
  EXPECT_EQ(ThreadCountOnceItReads(*before), before);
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
