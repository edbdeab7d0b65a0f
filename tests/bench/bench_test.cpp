#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_positions.h"
#include "bench/bench_runner.h"
#include "support/test_support.h"

namespace quintet {
namespace {

using testing::FakeClock;

struct SignatureCase {
  std::string name;
  int32_t root_candidates;
  int64_t node_exact_nodes;  // the play signature
  int64_t pruned_nodes;      // the pruned search on one thread
  std::string move;
};

// Small suite positions, so the signature checks quickly even under sanitizers. A change to a node-exact
// count is a change to the engine's play; a change to a pruned count alone is a change to the pruning. Say
// which in the commit message.
// clang-format off
const std::vector<SignatureCase> kSignatureCases = {
    {"self1/1", 8, 31761, 21587, "6,11"},     // one opponent stone
    {"rand17/8", 24, 25924, 12494, "11,12"},  // an open three of the engine's
    {"rand18/8", 27, 27437, 14964, "8,15"},   // open threes on both sides
    {"self9/25", 50, 34583, 12574, "5,7"},    // a middle game with fifty root moves
};
// clang-format on
constexpr int64_t kSignature = 31761 + 25924 + 27437 + 34583;
constexpr int64_t kPrunedSignature = 21587 + 12494 + 14964 + 12574;

std::vector<BenchPosition> SignaturePositions() {
  std::vector<std::string> names;
  for (const SignatureCase& expected : kSignatureCases) names.push_back(expected.name);
  return BenchSuitePositions(names);
}

std::optional<std::vector<BenchPosition>> Read(const std::string& text, std::string& error) {
  std::istringstream in(text);
  return ReadBenchPositions(in, error);
}

std::vector<std::pair<int32_t, int32_t>> Squares(const CandidateList& list) {
  std::vector<std::pair<int32_t, int32_t>> squares;
  for (const CandidateSquare& square : list) squares.emplace_back(square.x, square.y);
  return squares;
}

/// Benches the signature positions in the mode with the search and checks every figure but the time; the
/// threaded pruned search's nodes depend on the threads' timing, so there only the move and best list count.
void ExpectSignature(BenchMode mode, SearchMode search) {
  const std::vector<BenchPosition> positions = SignaturePositions();
  ASSERT_EQ(positions.size(), kSignatureCases.size());
  const bool nodes_repeat = search == SearchMode::kNodeExact || mode == BenchMode::kSingle;
  int64_t total = 0;
  for (size_t i = 0; i < positions.size(); ++i) {
    const SignatureCase& expected = kSignatureCases[i];
    SCOPED_TRACE(expected.name);
    FakeClock clock;
    const BenchResult result = RunBenchPosition(positions[i], mode, clock, search);
    EXPECT_EQ(result.name, expected.name);
    EXPECT_EQ(result.root_candidates, expected.root_candidates);
    if (nodes_repeat) {
      EXPECT_EQ(result.nodes, search == SearchMode::kNodeExact ? expected.node_exact_nodes : expected.pruned_nodes);
    } else {
      EXPECT_LT(result.nodes, expected.node_exact_nodes);
      const BenchResult reference = RunBenchPosition(positions[i], BenchMode::kSingle, clock, SearchMode::kNodeExact);
      EXPECT_EQ(Squares(result.best_list), Squares(reference.best_list));
    }
    EXPECT_EQ(result.move, expected.move);
    EXPECT_FALSE(result.time_ran_out);
    total += result.nodes;
  }
  if (nodes_repeat) {
    EXPECT_EQ(total, search == SearchMode::kNodeExact ? kSignature : kPrunedSignature);
  }
}

TEST(BenchSignature, NodeExactSearchOnOneThreadVisitsEachPositionsExactNodeCount) {
  ExpectSignature(BenchMode::kSingle, SearchMode::kNodeExact);
}

TEST(BenchSignature, NodeExactSearchOnAThreadPerRootCandidateVisitsTheSameNodes) {
  ExpectSignature(BenchMode::kThreads, SearchMode::kNodeExact);
}

TEST(BenchSignature, PrunedSearchOnOneThreadVisitsARepeatableNodeCount) {
  ExpectSignature(BenchMode::kSingle, SearchMode::kPruned);
}

TEST(BenchSignature, PrunedSearchOnThePoolsThreadsFindsTheSameBestListAndMove) {
  ExpectSignature(BenchMode::kThreads, SearchMode::kPruned);
}

TEST(BenchSignature, APositionReadFromTextSearchesAsTheSameSuitePosition) {
  // rand17/8 as a manager would send it: CR LF endings, blank lines, stones in another order.
  const std::string text =
      "# rand17/8 by hand\r\n"
      "\r\n"
      "BOARD\r\n"
      "10,12,2\r\n10,11,1\r\n9,11,2\r\n10,10,2\r\n9,10,1\r\n8,9,1\r\n10,8,2\r\n10,7,1\r\n"
      "DONE\r\n";
  std::string error;
  const auto positions = Read(text, error);
  ASSERT_TRUE(positions) << error;
  ASSERT_EQ(positions->size(), 1u);
  EXPECT_EQ((*positions)[0].name, "rand17/8 by hand");

  FakeClock clock;
  const BenchResult result = RunBenchPosition((*positions)[0], BenchMode::kSingle, clock, SearchMode::kNodeExact);
  EXPECT_EQ(result.nodes, 25924);
  EXPECT_EQ(result.move, "11,12");
}

TEST(BenchSuite, HoldsAtLeastThirtyPositionsThatWriteAndReadBackUnchanged) {
  const std::vector<BenchPosition> suite = BenchSuite();
  EXPECT_GE(suite.size(), 30u);
  std::ostringstream written;
  WriteBenchPositions(suite, written);
  std::string error;
  const auto read = Read(written.str(), error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->size(), suite.size());
  for (size_t i = 0; i < suite.size(); ++i) {
    EXPECT_EQ((*read)[i].name, suite[i].name);
    EXPECT_EQ((*read)[i].lines, suite[i].lines);
  }
}

TEST(BenchPositions, UnnamedPositionsAreNumberedAndEachKeepsItsOwnStones) {
  std::string error;
  const auto positions = Read("BOARD\n9,9,1\nDONE\nBOARD\n9,9,2\n10,10,1\nDONE\n", error);
  ASSERT_TRUE(positions) << error;
  ASSERT_EQ(positions->size(), 2u);
  EXPECT_EQ((*positions)[0].name, "position 1");
  EXPECT_EQ((*positions)[0].lines, (std::vector<std::string>{"BOARD", "9,9,1", "DONE"}));
  EXPECT_EQ((*positions)[1].name, "position 2");
  EXPECT_EQ((*positions)[1].lines, (std::vector<std::string>{"BOARD", "9,9,2", "10,10,1", "DONE"}));
}

TEST(BenchPositions, MalformedTextIsRefusedWithWhatAndWhere) {
  struct Case {
    std::string text;
    std::string error;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"", "no position found"},
      {"# only a comment\n\n", "no position found"},
      {"9,9,1\nBOARD\nDONE\n", "line 1: expected BOARD, found \"9,9,1\""},
      {"BOARD\n9,9,1\nDONE\nDONE\n", "line 4: expected BOARD, found \"DONE\""},
      {"BOARD\n9,9,1\nTURN 10,10\nDONE\n",
       "line 3: \"TURN 10,10\" inside a position; only stone entries x,y,who may stand there"},
      {"BOARD\nBOARD\nDONE\n", "line 2: \"BOARD\" inside a position; only stone entries x,y,who may stand there"},
      {"BOARD\n9,9,1\nEND\n", "line 3: \"END\" inside a position; only stone entries x,y,who may stand there"},
      {"BOARD\n9,9,1\n", "the last position has no DONE"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(Read(c.text, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(BenchRun, APositionWithAFourIsAnsweredWithoutASearch) {
  // The engine has four in a row on line 8; the rule tiers complete it at once.
  const BenchPosition four{"four", {"BOARD", "5,7,1", "6,7,1", "7,7,1", "8,7,1", "6,8,2", "7,8,2", "8,8,2", "DONE"}};
  FakeClock clock;
  const BenchResult result = RunBenchPosition(four, BenchMode::kSingle, clock);
  EXPECT_EQ(result.nodes, 0);
  EXPECT_TRUE(result.move == "4,7" || result.move == "9,7") << result.move;
}

/// Stands at 0 for the given number of readings (the last of them the tick the loop notes at DONE), then leaps
/// to just past any turn's limit.
class LeapingClock final : public Clock {
 public:
  explicit LeapingClock(int32_t readings_at_start) : readings_at_start_(readings_at_start) {}
  uint32_t TickCount() override { return readings_++ < readings_at_start_ ? 0 : 0x7FFFFF00u; }
  void Sleep(int32_t) override {}

 private:
  int32_t readings_at_start_;
  int32_t readings_ = 0;
};

TEST(BenchRun, PrintsATableAndTotalsAndFlagsASearchThatRanOutOfTime) {
  const std::vector<BenchPosition> positions = BenchSuitePositions({"self1/1", "rand17/8"});
  FakeClock clock;
  std::ostringstream out;
  const BenchTotals totals = RunBench(positions, BenchMode::kSingle, clock, out, SearchMode::kNodeExact);
  EXPECT_EQ(totals.nodes, 31761 + 25924);
  EXPECT_EQ(totals.milliseconds, 0);  // the fake clock stands still
  EXPECT_EQ(totals.nodes_per_second, 0);
  EXPECT_FALSE(totals.time_ran_out);
  EXPECT_EQ(out.str(),
            "Quintet bench: 2 positions, single thread, node-exact search\n"
            "   #  position              roots       nodes       ms  move\n"
            "   1  self1/1                   8       31761        0  6,11\n"
            "   2  rand17/8                 24       25924        0  11,12\n"
            "\n"
            "Total nodes (signature): 57685\n"
            "Total time (ms):         0\n"
            "Nodes per second:        0\n");

  // Out of time at the first node, every root move is scored where it stands: one node each. The run reads the
  // clock once before the position's DONE does.
  LeapingClock leaping(2);
  std::ostringstream timed_out;
  const BenchTotals cut = RunBench(BenchSuitePositions({"self1/1"}), BenchMode::kSingle, leaping, timed_out);
  EXPECT_EQ(cut.nodes, 8);
  EXPECT_TRUE(cut.time_ran_out);
  EXPECT_NE(timed_out.str().find("TIME RAN OUT"), std::string::npos) << timed_out.str();
  EXPECT_NE(timed_out.str().find("Time ran out in a search: these nodes are no signature."), std::string::npos);
}

TEST(BenchRun, ALevelSearchesItsDepthAndPrintsEachDecisionsDepth) {
  FakeClock clock;
  std::ostringstream out;
  const BenchTotals totals = RunBench(BenchSuitePositions({"self1/1", "rand17/8"}), BenchMode::kSingle, clock, out,
                                      SearchMode::kPruned, BenchLevel{3, std::nullopt});
  EXPECT_EQ(totals.depth_sum, 3 + 3);
  EXPECT_EQ(out.str(),
            "Quintet bench: 2 positions, single thread, pruned search, level 3, no time limit\n"
            "   #  position              roots       nodes       ms  depth  move\n"
            "   1  self1/1                   8         242        0      3  6,11\n"
            "   2  rand17/8                 24         227        0      3  11,12\n"
            "\n"
            "Total nodes (level 3):   469\n"
            "Total time (ms):         0\n"
            "Nodes per second:        0\n"
            "Mean depth played:       3.00 over 2 searches\n");

  // A deep level with no time limit searches at 7 and then at 9 where its solver proves nothing: 21587 nodes of
  // the first and the rest, the roots of depth 9 in depth 7's order.
  const BenchResult result = RunBenchPosition(BenchSuitePositions({"self1/1"})[0], BenchMode::kSingle, clock,
                                              SearchMode::kPruned, BenchEvaluation::kIncremental, {9, std::nullopt});
  EXPECT_EQ(result.depth, 9);
  EXPECT_EQ(result.nodes, 170719);
  EXPECT_EQ(result.move, "6,11");
  EXPECT_EQ(result.rule, "threat-square");
  EXPECT_EQ(result.solver_nodes, 0);  // nothing here for the solver to place a stone on
  // Where it proves a win (rand17/8), the deep level plays it without a search.
  const BenchResult proven = RunBenchPosition(BenchSuitePositions({"rand17/8"})[0], BenchMode::kSingle, clock,
                                              SearchMode::kPruned, BenchEvaluation::kIncremental, {9, std::nullopt});
  EXPECT_EQ(proven.rule, "proven-win");
  EXPECT_EQ(proven.depth, 0);
  EXPECT_EQ(proven.nodes, 0);
  EXPECT_EQ(proven.move, "7,8");
}

TEST(BenchRun, AThreadedRunGivesEachDecisionsTimeBesideItsSearchsAndTheThreadsAliveAfterIt) {
  FakeClock clock;
  std::ostringstream out;
  const BenchTotals totals = RunBench(BenchSuitePositions({"self2/2"}), BenchMode::kThreads, clock, out);
  const std::string text = out.str();
  EXPECT_NE(text.find("   #  position              roots       nodes  decision ms  search ms  move\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("   1  self2/2                  10"), std::string::npos) << text;
  EXPECT_NE(text.find("          0.0        0.0  9,9\n"), std::string::npos) << text;  // the fake clock stands still
  EXPECT_NE(text.find("Decision time (ms):      0.0\nSearch time (ms):        0.0 (decisions take -)\n"),
            std::string::npos)
      << text;
  const std::string threads_line =
      "Threads alive after the run: " +
      (totals.threads_alive ? std::to_string(*totals.threads_alive) : std::string("unknown")) + " (";
  EXPECT_NE(text.find(threads_line), std::string::npos) << text;
}

TEST(BenchRun, CompareRunsBothSearchesAndChecksTheirBestLists) {
  const std::vector<BenchPosition> positions = BenchSuitePositions({"self1/1", "rand17/8"});
  FakeClock clock;
  std::ostringstream out;
  const CompareTotals totals = RunBenchCompare(positions, BenchMode::kSingle, clock, out);
  EXPECT_EQ(totals.node_exact.nodes, 31761 + 25924);
  EXPECT_EQ(totals.pruned.nodes, 21587 + 12494);
  EXPECT_EQ(totals.disagreements, 0);
  EXPECT_EQ(out.str(),
            "Quintet bench: 2 positions, single thread, node-exact search against pruned search\n"
            "   #  position              roots  exact nodes pruned nodes  ratio  exact ms pruned ms  ratio  move"
            "   best list\n"
            "   1  self1/1                   8        31761        21587   1.5x         0         0      -  6,11  "
            "   same (8)\n"
            "   2  rand17/8                 24        25924        12494   2.1x         0         0      -  11,12 "
            "   same (5)\n"
            "\n"
            "                      node-exact       pruned   ratio\n"
            "Total nodes:               57685        34081    1.7x\n"
            "Search time (ms):              0            0       -\n"
            "Decision time (ms):            0            0       -\n"
            "Nodes per second:              0            0\n"
            "Best lists and moves agree on every position.\n");
}

TEST(BenchRun, ComparisonSearchesEachPositionBothWaysAndChecksThatTheyAgree) {
  FakeClock clock;
  std::ostringstream out;
  EXPECT_TRUE(RunComparison(BenchSuitePositions({"rand17/8"}), clock, out));
  EXPECT_NE(out.str().find("   1  rand17/8                   25924          0         0     0.0  11,12  yes\n"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("Nodes and moves agree on every position."), std::string::npos) << out.str();
}

}  // namespace
}  // namespace quintet
