#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace quintet {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(ChildProcess, ReadsLinesEndedByLfOrCrLfAndTheExitCode) {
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

TEST(ChildProcess, WritingToAnEndedChildFailsWithoutEndingTheParent) {
  ChildProcess child({"true"});
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(child.WaitForExit(seconds(5)), 0);
  EXPECT_FALSE(child.SendLine("START 20"));
}

TEST(ChildProcess, AProgramThatCannotBeFoundDoesNotStart) {
  EXPECT_FALSE(ChildProcess({"/nonexistent/pbrain-nothing"}).Started());
  EXPECT_FALSE(ChildProcess({}).Started());
}

/// True while the process runs; a zombie that nobody has reaped yet counts as ended.
bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  for (int i = 0; i < 3 && stat >> field; ++i) {
  }
  return stat && field != "Z";
}

TEST(ChildProcess, KillingTheChildTakesWhatItStartedAlong) {
  pid_t grandchild = 0;
  {
    ChildProcess child({"sh", "-c", "sleep 30 & echo $!; wait"});
    ASSERT_TRUE(child.Started());
    const std::optional<std::string> pid = child.ReadLine(seconds(5));
    ASSERT_TRUE(pid.has_value());
    grandchild = static_cast<pid_t>(std::stol(*pid));
    EXPECT_TRUE(Running(grandchild));
  }
  for (int i = 0; i < 200 && Running(grandchild); ++i) std::this_thread::sleep_for(milliseconds(10));
  EXPECT_FALSE(Running(grandchild));
}

}  // namespace
}  // namespace quintet
