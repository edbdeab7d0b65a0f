/*
 * Tests CollectedLog, which keeps up to most_lines distinct lines. It folds each run of a repeated
 * line into one 'repeated N more times' line after the first, and counts lines past the limit into
 * one 'left out N' line. Take returns all of this and leaves the log empty.
 */
#include "web/collected_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quintet {
namespace {

// Fold lines do not use up the limit. With limit 2, 'a b b c' keeps a and b, folds the one repeat
// of b, and leaves out only c.
TEST(CollectedLog, FoldsRepeatsAndCountsWhatIsLeftOut) {
  struct LogCase {
    const char* name;
    size_t most_lines;
    std::vector<std::string> added;
    std::vector<std::string> taken;
  };
  const LogCase cases[] = {
      {"distinct lines are kept in order",
       10,
       {"> TURN 9,9", "Depth: 7", "< 9,8"},
       {"> TURN 9,9", "Depth: 7", "< 9,8"}},
      {"a run of repeats is counted after its first line",
       10,
       {"Time up", "Time up", "Time up", "Nodes: 5", "Time up"},
       {"Time up", "repeated 2 more times", "Nodes: 5", "Time up"}},
      {"a run still open at the end is counted", 10, {"a", "b", "b"}, {"a", "b", "repeated 1 more times"}},
      {"past the limit lines are only counted", 2, {"a", "b", "c", "d"}, {"a", "b", "left out 2"}},
      {"repeats past the limit are left out too", 2, {"a", "b", "c", "c", "c"}, {"a", "b", "left out 3"}},
      {"a repeat of the last kept line is still counted at the limit",
       2,
       {"a", "b", "b", "c"},
       {"a", "b", "repeated 1 more times", "left out 1"}},
  };
  for (const LogCase& c : cases) {
    CollectedLog log(c.most_lines);
    for (const std::string& line : c.added) log.Add(line);
    EXPECT_EQ(log.Take(), c.taken) << c.name;
  }
}

TEST(CollectedLog, TakingEmptiesTheLogAndEndsAnyRun) {
  CollectedLog log(1);
  log.Add("Time up");
  log.Add("Time up");
  log.Add("left behind");
  // With limit 1, the second 'Time up' folds into a repeat of the kept line and 'left behind' is
  // left out, giving 1.
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"Time up", "repeated 1 more times", "left out 1"}));
  // A second Take straight after returns nothing, so the fold and left-out lines are given only
  // once.
  EXPECT_TRUE(log.Take().empty());
  log.Add("Time up");  // a new request: not a repeat of the last one's line, and room again
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"Time up"}));
}

}  // namespace
}  // namespace quintet
