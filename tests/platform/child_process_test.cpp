/*
 * Checks ChildProcess, which starts a program from an argument vector and talks to it. It sends
 * lines to the program's input, reads its output as lines or in bulk with a timeout on each call,
 * and waits for its exit code. The tests also cover the caps kReadAllLimit and kLineLimit, the
 * ending of processes the child started, and a caught stop signal from stop_signals cutting a wait
 * short. Running reads a process's state from /proc, so the group test depends on Linux.
 */
#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/stop_signals.h"

namespace quintet {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The child writes "one", "two", the echoed input and an unended "rest". Both CRLF and LF end a
// line and are stripped. ReadLine gives nullopt for the unended tail, but ReadAll still returns
// it, and WaitForExit returns the child's exit status 3.
TEST(ChildProcess, ReadsLinesEndedByLfOrCrLfAndTheExitCode) {
  // The script blocks on read until it gets a line, so SendLine has to reach it before any output
  // exists.
  ChildProcess child({"sh", "-c", "read line; printf 'one\\r\\ntwo\\n%s\\nrest' \"$line\"; exit 3"});
  ASSERT_TRUE(child.Started());
  EXPECT_TRUE(child.SendLine("echoed"));
  EXPECT_EQ(child.ReadLine(seconds(5)), std::optional<std::string>("one"));
  EXPECT_EQ(child.ReadLine(seconds(5)), std::optional<std::string>("two"));
  EXPECT_EQ(child.ReadLine(seconds(5)), std::optional<std::string>("echoed"));
  EXPECT_EQ(child.ReadLine(seconds(5)), std::nullopt);  // no terminator before the end
  EXPECT_TRUE(child.OutputEnded());
  EXPECT_EQ(child.ReadAll(seconds(1)), "rest");
  EXPECT_EQ(child.WaitForExit(seconds(5)), 3);
}

// sleep writes nothing and does not end, so each call must return its empty result once its own
// 100 ms is spent. The last check bounds the total time.
TEST(ChildProcess, EveryReadAndWaitEndsAtItsTimeout) {
  ChildProcess child({"sleep", "30"});
  ASSERT_TRUE(child.Started());
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(child.ReadLine(milliseconds(100)), std::nullopt);
  EXPECT_EQ(child.ReadAll(milliseconds(100)), "");
  EXPECT_FALSE(child.OutputEnded());
  EXPECT_EQ(child.WaitForExit(milliseconds(100)), -1);  // killed then
  EXPECT_LT(std::chrono::steady_clock::now() - started, seconds(10));
}

// A zero timeout must still return a line already waiting in the pipe. The marker file is written
// after the echo, so once it exists the line has been sent.
TEST(ChildProcess, ALineWaitingInThePipeIsReadWithNoTimeLeft) {
  // The path is unique to this process, and it is removed first so that a leftover file cannot end
  // the wait early.
  const std::string written = ::testing::TempDir() + "quintet-written-" + std::to_string(getpid());
  std::remove(written.c_str());
  ChildProcess child({"sh", "-c", "echo 10,10; : > " + written + "; sleep 30"});
  ASSERT_TRUE(child.Started());
  // Polls for at most 2000 × 10 ms = 20 s.
  for (int i = 0; i < 2000 && !std::ifstream(written); ++i) std::this_thread::sleep_for(milliseconds(10));
  ASSERT_TRUE(std::ifstream(written).good());
  EXPECT_EQ(child.ReadLine(milliseconds(0)), std::optional<std::string>("10,10"));
  EXPECT_EQ(child.ReadLine(milliseconds(0)), std::nullopt);
  std::remove(written.c_str());
}

TEST(ChildProcess, ReadAllStopsAtItsLimitAndLeavesTheRest) {
  // Three times the limit of "y" lines: a child that writes without pause, the output still bounded here.
  const std::string three_limits = std::to_string(3 * ChildProcess::kReadAllLimit);
  // After 3 × kReadAllLimit bytes the script sleeps, so the output never ends. ReadAll must stop
  // at exactly kReadAllLimit bytes, and what is left stays readable by ReadLine.
  ChildProcess child({"sh", "-c", "yes | head -c " + three_limits + "; sleep 30"});
  ASSERT_TRUE(child.Started());
  const std::string all = child.ReadAll(seconds(60));
  EXPECT_EQ(all.size(), ChildProcess::kReadAllLimit);
  EXPECT_EQ(all.substr(0, 4), "y\ny\n");
  EXPECT_EQ(child.ReadLine(seconds(10)), std::optional<std::string>("y"));
}

// true ends at once, so its input is closed. SendLine has to report false, and the test process
// must keep running.
TEST(ChildProcess, WritingToAnEndedChildFailsWithoutEndingTheParent) {
  ChildProcess child({"true"});
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(child.WaitForExit(seconds(5)), 0);
  EXPECT_FALSE(child.SendLine("START 20"));
}

// A program that is not found and an empty argument vector both leave Started false.
TEST(ChildProcess, AProgramThatCannotBeFoundDoesNotStart) {
  EXPECT_FALSE(ChildProcess({"/nonexistent/pbrain-nothing"}).Started());
  EXPECT_FALSE(ChildProcess({}).Started());
}

/// True while the process runs; a zombie that nobody has reaped yet counts as ended.
bool Running(pid_t pid) {
  // The third field of /proc/<pid>/stat is the state letter, and "Z" marks a zombie. If the file
  // cannot be read, the stream fails and the process counts as not running.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  for (int i = 0; i < 3 && stat >> field; ++i) {
  }
  return stat && field != "Z";
}

// The child prints the pid of a background sleep. In the first case sh waits for it, so only the
// destruction of the ChildProcess can end it. In the second case sh exits at once, and the sleep
// must still end before the object goes.
TEST(ChildProcess, WhatTheChildStartedGoesWithIt) {
  struct GroupCase {
    const char* how;
    const char* script;
    bool ends_by_itself;
  };
  const GroupCase cases[] = {
      {"killed when the object goes", "sleep 30 & echo $!; wait", false},
      {"ending by itself", "sleep 30 & echo $!; exit 0", true},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.how);
    pid_t grandchild = 0;
    {
      ChildProcess child({"sh", "-c", c.script});
      ASSERT_TRUE(child.Started());
      const std::optional<std::string> pid = child.ReadLine(seconds(5));
      ASSERT_TRUE(pid.has_value());
      // The child's first line is $!, the pid of its background sleep.
      grandchild = static_cast<pid_t>(std::stol(*pid));
      EXPECT_TRUE(Running(grandchild));
      if (c.ends_by_itself) {
        EXPECT_EQ(child.WaitForExit(seconds(5)), 0);
        for (int i = 0; i < 200 && Running(grandchild); ++i) std::this_thread::sleep_for(milliseconds(10));
        EXPECT_FALSE(Running(grandchild));  // while the object still stands
      }
    }
    // Gives the grandchild up to 2 s to end after the ChildProcess has been destroyed.
    for (int i = 0; i < 200 && Running(grandchild); ++i) std::this_thread::sleep_for(milliseconds(10));
    EXPECT_FALSE(Running(grandchild));
  }
}

// A line of exactly kLineLimit bytes is accepted. One a byte longer makes ReadLine return nullopt
// and sets LineTooLong. The rest of that line is skipped, so the next call returns "after" and
// clears LineTooLong.
TEST(ChildProcess, ALineBeyondTheLimitIsRefusedAndPassedOver) {
  const std::string limit = std::to_string(ChildProcess::kLineLimit);
  ChildProcess child({"sh", "-c",
                      "head -c " + limit + " /dev/zero | tr '\\0' a; echo; head -c $((" + limit +
                          " + 1)) /dev/zero | tr '\\0' b; echo; echo after"});
  ASSERT_TRUE(child.Started());
  const std::optional<std::string> longest = child.ReadLine(seconds(10));
  ASSERT_TRUE(longest.has_value());
  EXPECT_EQ(longest->size(), ChildProcess::kLineLimit);
  EXPECT_FALSE(child.LineTooLong());
  EXPECT_EQ(child.ReadLine(seconds(10)), std::nullopt);
  EXPECT_TRUE(child.LineTooLong());
  EXPECT_EQ(child.ReadLine(seconds(10)), std::optional<std::string>("after"));
  EXPECT_FALSE(child.LineTooLong());
}

TEST(ChildProcess, A100MegabyteLineWithoutAnEndKeepsTheBufferSmall) {
  ChildProcess child({"sh", "-c", "head -c 100000000 /dev/zero; echo; echo after"});
  ASSERT_TRUE(child.Started());
  // 100 MB with no line end yields nullopt and LineTooLong. Because the bytes are passed over
  // rather than kept, BufferCapacity stays at most 4 × kLineLimit.
  EXPECT_EQ(child.ReadLine(seconds(60)), std::nullopt);
  EXPECT_TRUE(child.LineTooLong());
  EXPECT_EQ(child.ReadLine(seconds(60)), std::optional<std::string>("after"));  // the rest is passed over
  EXPECT_LE(child.BufferCapacity(), 4 * ChildProcess::kLineLimit);
}

TEST(ChildProcess, AStopSignalEndsAWaitingRead) {
  // The handler records a SIGTERM sent to this process instead of ending it. A 30 s ReadLine must
  // then return early, and StopSignal must report the signal until ClearStopSignal resets it to 0.
  CatchStopSignals();
  ChildProcess child({"sleep", "30"});
  ASSERT_TRUE(child.Started());
  std::thread sender([] {
    std::this_thread::sleep_for(milliseconds(100));
    kill(getpid(), SIGTERM);
  });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(child.ReadLine(seconds(30)), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - started, seconds(20));
  sender.join();
  EXPECT_EQ(StopSignal(), SIGTERM);
  EXPECT_FALSE(child.SendLine(std::string(1 << 20, 'x')));  // a write that has to wait ends as well
  ClearStopSignal();
  EXPECT_EQ(StopSignal(), 0);
}

}  // namespace
}  // namespace quintet
