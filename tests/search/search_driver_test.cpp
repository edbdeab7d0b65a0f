#include "search/search_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace quintet {
namespace {

using testing::DrawOnto;
using testing::FakeClock;
using testing::LogRecorder;
using testing::ScriptedRandom;
using testing::TestEngine;

using Square = std::pair<int32_t, int32_t>;

std::vector<std::string> WithoutTimeUp(const std::vector<std::string>& messages) {
  std::vector<std::string> kept;
  for (const std::string& message : messages) {
    if (message != "TimeUp, recursing back") kept.push_back(message);
  }
  return kept;
}

// BLACK's open two: extending it to three (9, 10) or (12, 10) is worth 8, every other adjacent square 6.
void DrawOpenTwo(Board& board) { DrawOnto(board, {"XX"}, 10, 10); }

// clang-format off
const std::vector<std::string> kOpenTwoScores = {
    "- 9,9 6",  "- 9,10 8",  "- 9,11 6",  "- 10,9 6",  "- 10,11 6",
    "- 11,9 6", "- 11,11 6", "- 12,9 6",  "- 12,10 8", "- 12,11 6",
};
// clang-format on
// After the scores: the time, the search's size (each root's node found the time up) and the best list.
const std::vector<std::string> kOpenTwoSummary = {"TIME: 0", "Nodes: 10", "Depth: 7", "Time up: 1", "Best: 9,10 12,10"};

/// Both searches, with the sleeps each makes while it waits: the node-exact driver polls its workers every
/// 10 ms and sleeps once more after the last has ended; the pruned decision waits without sleeping.
struct ModeCase {
  const char* name;
  SearchMode mode;
  std::vector<int32_t> sleeps;
};
const std::vector<ModeCase> kModes = {
    {"node-exact", SearchMode::kNodeExact, {10}},
    {"pruned", SearchMode::kPruned, {}},
};

TEST(SearchBestMove, WithNoTimeEveryRootIsScoredByItsStaticValueAndLaterSearchesListThreats) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    EngineState& state = engine.state;
    state.search_settings.search_mode = c.mode;
    DrawOpenTwo(state.board);
    engine.random.Push(1);

    EXPECT_EQ(SearchBestMove(state, 9, 9), "11,9");

    std::vector<std::string> expected = kOpenTwoScores;
    expected.insert(expected.end(), kOpenTwoSummary.begin(), kOpenTwoSummary.end());
    expected.push_back("Recursed 12,10 2 2");
    EXPECT_EQ(WithoutTimeUp(engine.log.Messages()), expected);
    EXPECT_EQ(engine.log.Messages().size(), expected.size() + 10);  // every root node found the time up
    EXPECT_EQ(state.counters.MinMaxCount.load(), 10);
    EXPECT_EQ(state.counters.DbgGen3Count.load(), 0);
    EXPECT_EQ(state.settings.DepthLimit, 7);
    EXPECT_EQ(state.settings.TimeUpFlag.load(), 1);
    EXPECT_EQ(state.board.at(12, 10), BLACK);
    EXPECT_EQ(state.board.at(9, 9), EMPTY);
    EXPECT_EQ(engine.random.draw_maxima, std::vector<int32_t>{1});
    EXPECT_EQ(engine.clock.Sleeps(), c.sleeps);

    // A new game keeps the flag, and the next search takes only the threat squares as its roots.
    ResetBoard(state.board);
    EXPECT_EQ(state.settings.TimeUpFlag.load(), 1);
    DrawOpenTwo(state.board);
    LogRecorder second;
    second.AttachTo(state.log);
    EXPECT_EQ(SearchBestMove(state, 9, 10), "8,9");
    EXPECT_EQ(WithoutTimeUp(second.Messages()),
              (std::vector<std::string>{"- 9,10 8", "- 12,10 8", "TIME: 0", "Nodes: 2", "Depth: 7", "Time up: 1",
                                        "Best: 9,10 12,10", "Matched 9,10"}));
    EXPECT_EQ(state.counters.DbgGen3Count.load(), 1);
    EXPECT_EQ(engine.random.draw_maxima, std::vector<int32_t>{1});
  }
}

TEST(SearchBestMove, WorkerThreadsGiveTheSameScoresAsInlineWorkers) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    ScriptedRandom random{1};
    ThreadLauncher threads;
    EngineState state{clock, random, threads, testing::kTestTableBytes, 4};
    state.search_settings.search_mode = c.mode;
    LogRecorder log;
    log.AttachTo(state.log);
    ResetBoard(state.board);
    DrawOpenTwo(state.board);

    EXPECT_EQ(SearchBestMove(state, 9, 9), "11,9");

    std::vector<std::string> expected = kOpenTwoScores;
    expected.insert(expected.end(), kOpenTwoSummary.begin(), kOpenTwoSummary.end());
    expected.push_back("Recursed 12,10 2 2");
    EXPECT_EQ(WithoutTimeUp(log.Messages()), expected);
    EXPECT_EQ(state.counters.MinMaxCount.load(), 10);
    EXPECT_EQ(state.settings.TimeUpFlag.load(), 1);
    const std::vector<int32_t> sleeps = clock.Sleeps();
    EXPECT_EQ(sleeps.empty(), c.sleeps.empty());
    EXPECT_TRUE(std::all_of(sleeps.begin(), sleeps.end(), [](int32_t ms) { return ms == 10; }));
  }
}

TEST(SearchBestMove, EachSearchStartsItsWorkersOnItsOwnLauncher) {
  // The open two has ten roots: the pruned search wakes two helpers of its pool, the node-exact search starts
  // one worker per root on the other launcher.
  struct LauncherCase {
    const char* name;
    SearchMode mode;
    int32_t pool_starts;
    int32_t root_starts;
  };
  const std::vector<LauncherCase> cases = {
      {"pruned", SearchMode::kPruned, 2, 0},
      {"node-exact", SearchMode::kNodeExact, 0, 10},
  };
  for (const LauncherCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    ScriptedRandom random;
    testing::CountingLauncher pool_launcher;
    testing::CountingLauncher root_launcher;
    EngineState state{clock, random, pool_launcher, root_launcher, testing::kTestTableBytes, 3};
    state.search_settings.search_mode = c.mode;
    ResetBoard(state.board);
    DrawOpenTwo(state.board);
    SearchBestMove(state, 9, 10);
    EXPECT_EQ(pool_launcher.starts, c.pool_starts);
    EXPECT_EQ(root_launcher.starts, c.root_starts);
  }
}

TEST(SearchBestMove, WhenTimeRunsOutOnSeveralThreadsTheDecisionIsStillAMoveOfTheBestListAndNotesTheTimeUp) {
  // A clock that moves on a millisecond at every reading, whichever thread reads it: a worker reads it once in
  // 64 nodes, so the time is up after a few thousand of a search that needs far more.
  struct ThreadsCase {
    const char* name;
    SearchMode mode;
    ThreadLauncher::ThreadLife life;
  };
  const std::vector<ThreadsCase> cases = {
      {"pruned, on a pool of four threads", SearchMode::kPruned, ThreadLauncher::ThreadLife::kKept},
      {"node-exact, a thread per root", SearchMode::kNodeExact, ThreadLauncher::ThreadLife::kOneRound},
  };
  for (const ThreadsCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::SteppingClock clock(1);
    ScriptedRandom random;
    ThreadLauncher threads(c.life);
    EngineState state{clock, random, threads, testing::kTestTableBytes, 4};
    state.search_settings.search_mode = c.mode;
    LogRecorder log;
    log.AttachTo(state.log);
    ResetBoard(state.board);
    DrawOnto(state.board,
             {
                 "..O..",
                 ".XXO.",
                 "..XO.",
                 ".O.X.",
             },
             8, 8);
    const Board before = state.board;
    state.settings.TurnStartTick = 0;
    state.settings.TimeoutTurn = 300 + 50;  // 50 readings past the 300 ms the engine keeps back
    CandidateList best_list;

    const std::string reply = SearchBestMove(state, 1, 1, &best_list);

    const DecisionRecord& record = state.last_decision;
    EXPECT_TRUE(record.time_ran_out);
    EXPECT_EQ(state.settings.TimeUpFlag.load(), 1);
    EXPECT_TRUE(log.Contains("Time up: 1"));
    ASSERT_FALSE(best_list.empty());
    const auto played = std::find_if(best_list.begin(), best_list.end(), [&](const CandidateSquare& square) {
      return MoveText(square.x, square.y) == reply;
    });
    ASSERT_NE(played, best_list.end()) << reply;
    EXPECT_EQ(before.at(played->x, played->y), EMPTY);
    EXPECT_EQ(state.board.at(played->x, played->y), BLACK);
    EXPECT_EQ(record.candidates.size(), 20u);  // every square next to a stone has a score
  }
}

struct DeepSearch {
  std::string reply;
  std::vector<std::string> messages;
  int32_t nodes;
  int32_t time_up_flag;
  CandidateList best_list;
};

/// A full-depth search (the clock stands still, well inside the turn) on the given launcher.
DeepSearch SearchCornerThree(WorkerLauncher& workers, SearchMode mode) {
  FakeClock clock(5000);
  ScriptedRandom random;
  EngineState state{clock, random, workers, testing::kTestTableBytes};
  state.search_settings.search_mode = mode;
  LogRecorder log;
  log.AttachTo(state.log);
  ResetBoard(state.board);
  // WHITE's open three; BLACK's roots start on line 2, so (5, 2) is its only block.
  DrawOnto(state.board,
           {
               "X...",
               ".OOO",
           },
           1, 1);
  state.settings.TimeoutTurn = 1000;
  state.settings.TurnStartTick = 5000;
  CandidateList best_list;
  const std::string reply = SearchBestMove(state, 5, 3, &best_list);
  return {reply, log.Messages(), state.counters.MinMaxCount.load(), state.settings.TimeUpFlag.load(), best_list};
}

TEST(SearchBestMove, WorkerThreadsSearchTheWholeDepthLikeInlineWorkers) {
  InlineLauncher inline_workers;
  ThreadLauncher threads;
  const DeepSearch inline_search = SearchCornerThree(inline_workers, SearchMode::kNodeExact);
  const DeepSearch threaded = SearchCornerThree(threads, SearchMode::kNodeExact);

  // Every root but the block lets WHITE make an open four and then five.
  EXPECT_EQ(threaded.reply, "4,1");
  EXPECT_EQ(std::vector<std::string>(threaded.messages.begin(), threaded.messages.begin() + 5),
            (std::vector<std::string>{"- 2,3 -5", "- 3,3 -5", "- 4,3 -5", "- 5,2 0", "- 5,3 -5"}));
  EXPECT_EQ(threaded.messages.back(), "Recursed 5,2 1 1");
  EXPECT_EQ(threaded.time_up_flag, 0);
  EXPECT_EQ(threaded.messages, inline_search.messages);
  EXPECT_EQ(threaded.nodes, inline_search.nodes);
  EXPECT_GT(threaded.nodes, 1000);
}

TEST(SearchBestMove, ThePrunedSearchFindsTheSameBestListFromFewerNodesOnThreadsAndInline) {
  InlineLauncher inline_workers;
  ThreadLauncher threads;
  InlineLauncher reference_workers;
  const DeepSearch reference = SearchCornerThree(reference_workers, SearchMode::kNodeExact);
  for (WorkerLauncher* workers :
       {static_cast<WorkerLauncher*>(&inline_workers), static_cast<WorkerLauncher*>(&threads)}) {
    const DeepSearch pruned = SearchCornerThree(*workers, SearchMode::kPruned);
    EXPECT_EQ(pruned.reply, "4,1");
    ASSERT_EQ(pruned.best_list.size(), 1u);
    EXPECT_EQ(pruned.best_list[0].x, 5);
    EXPECT_EQ(pruned.best_list[0].y, 2);
    EXPECT_EQ(pruned.messages.back(), reference.messages.back());
    EXPECT_EQ(pruned.time_up_flag, 0);
    EXPECT_LT(pruned.nodes, reference.nodes);
  }
}

/// Every root's score by square, as the driver logs them, and the squares it logs as only a bound.
struct LoggedRoots {
  std::map<Square, int32_t> scores;
  std::map<Square, int32_t> bounds;
};

LoggedRoots ReadLoggedRoots(const std::vector<std::string>& messages) {
  LoggedRoots roots;
  for (const std::string& message : messages) {
    int32_t x = 0;
    int32_t y = 0;
    int32_t score = 0;
    if (std::sscanf(message.c_str(), "- %d,%d %d", &x, &y, &score) == 3) roots.scores[{x, y}] = score;
    if (std::sscanf(message.c_str(), "Upper bound: %d,%d %d", &x, &y, &score) == 3) roots.bounds[{x, y}] = score;
  }
  return roots;
}

TEST(SearchBestMove, ThePrunedSearchLogsWhichRootScoresAreOnlyBounds) {
  InlineLauncher reference_workers;
  InlineLauncher pruned_workers;
  const DeepSearch reference = SearchCornerThree(reference_workers, SearchMode::kNodeExact);
  const DeepSearch pruned = SearchCornerThree(pruned_workers, SearchMode::kPruned);
  const LoggedRoots exact = ReadLoggedRoots(reference.messages);
  const LoggedRoots searched = ReadLoggedRoots(pruned.messages);

  // The reference proves every score; the pruned search only those that can be among the best.
  EXPECT_TRUE(exact.bounds.empty());
  ASSERT_EQ(searched.scores.size(), exact.scores.size());
  EXPECT_FALSE(searched.bounds.empty());
  for (const auto& [square, score] : searched.scores) {
    SCOPED_TRACE(::testing::Message() << square.first << "," << square.second);
    const auto bound = searched.bounds.find(square);
    if (bound == searched.bounds.end()) {
      EXPECT_EQ(score, exact.scores.at(square));
    } else {
      EXPECT_EQ(bound->second, score);
      EXPECT_LE(exact.scores.at(square), score);
      EXPECT_LT(score, 0);  // below the block's proven 0: out of the best list
    }
  }
  EXPECT_EQ(std::count(pruned.messages.begin(), pruned.messages.end(), "Best: 5,2"), 1);
  EXPECT_EQ(std::count(pruned.messages.begin(), pruned.messages.end(), "Nodes: " + std::to_string(pruned.nodes)), 1);
  EXPECT_EQ(std::count(pruned.messages.begin(), pruned.messages.end(), "Time up: 0"), 1);
}

/// Root scores by square; squares not in the table score 0.
RootSearch ScoresBySquare(std::map<Square, int32_t> scores) {
  return [scores = std::move(scores)](const SearchContext&, const Board&, SearchTask& task) {
    const auto found = scores.find({task.x, task.y});
    task.score = found == scores.end() ? 0 : found->second;
  };
}

struct ChoiceCase {
  std::string name;
  std::map<Square, int32_t> scores;
  Square recommended;
  std::vector<int32_t> script;
  std::string reply;
  Square played;
  std::string choice_message;
  std::vector<int32_t> draw_maxima;
};

TEST(SearchBestMove, PlaysTheRecommendedSquareWhenItIsAmongTheBestElseDrawsOne) {
  // A lone stone at (10, 10): eight root candidates, (9, 9) first and (11, 11) last.
  // clang-format off
  const std::vector<ChoiceCase> cases = {
      {"recommended among several best", {{{9, 10}, 3}, {{11, 11}, 3}}, {11, 11}, {}, "10,10", {11, 11},
       "Matched 11,11", {}},
      {"one best, not recommended", {{{11, 9}, 4}, {{9, 9}, 1}}, {9, 9}, {}, "10,8", {11, 9}, "Recursed 11,9 1 1",
       {0}},
      {"several best, first drawn", {{{9, 9}, 2}, {{11, 11}, 2}}, {10, 9}, {0}, "8,8", {9, 9}, "Recursed 9,9 2 1",
       {1}},
      {"several best, last drawn", {{{9, 9}, 2}, {{11, 11}, 2}}, {10, 9}, {1}, "10,10", {11, 11},
       "Recursed 11,11 2 2", {1}},
      {"recommended square not among the candidates", {{{10, 11}, 5}}, {4, 4}, {}, "9,10", {10, 11},
       "Recursed 10,11 1 1", {0}},
      {"exactly -130 is a best score",
       {{{9, 9}, -200}, {{9, 10}, -200}, {{9, 11}, -200}, {{10, 9}, -130},
        {{10, 11}, -200}, {{11, 9}, -200}, {{11, 10}, -200}, {{11, 11}, -200}},
       {9, 9}, {}, "9,8", {10, 9}, "Recursed 10,9 1 1", {0}},
      {"every score below -130",
       {{{9, 9}, -131}, {{9, 10}, -131}, {{9, 11}, -131}, {{10, 9}, -131},
        {{10, 11}, -131}, {{11, 9}, -131}, {{11, 10}, -131}, {{11, 11}, -1000}},
       {9, 9}, {}, "8,8", {9, 9}, "Tmpcount = 0 9,9", {}},
  };
  // clang-format on
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    DrawOnto(engine.state.board, {"X"}, 10, 10);
    for (int32_t value : c.script) engine.random.Push(value);
    EXPECT_EQ(SearchBestMove(engine.state, c.recommended.first, c.recommended.second, ScoresBySquare(c.scores)),
              c.reply);
    EXPECT_EQ(engine.state.board.at(c.played.first, c.played.second), BLACK);
    EXPECT_EQ(engine.log.Messages().back(), c.choice_message);
    EXPECT_EQ(engine.random.draw_maxima, c.draw_maxima);
  }
}

TEST(SearchBestMove, LogsEveryScoreTheTimeTakenAndTheBestList) {
  TestEngine engine;
  DrawOnto(engine.state.board, {"X"}, 2, 2);
  const RootSearch slow = [&engine](const SearchContext&, const Board&, SearchTask& task) {
    engine.clock.Advance(15);
    task.score = task.x - task.y;
  };
  engine.random.Push(0);
  EXPECT_EQ(SearchBestMove(engine.state, 2, 3, slow), "2,1");
  EXPECT_EQ(engine.log.Messages(),
            (std::vector<std::string>{"- 2,3 -1", "- 3,2 1", "- 3,3 0", "TIME: 45", "Nodes: 0", "Depth: 7",
                                      "Time up: 0", "Best: 3,2", "Recursed 3,2 1 1"}));
}

TEST(SearchBestMove, WithoutCandidatesPlaysTheRecommendedSquare) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    engine.state.search_settings.search_mode = c.mode;
    EXPECT_EQ(SearchBestMove(engine.state, 10, 10), "9,9");
    EXPECT_EQ(engine.state.board.at(10, 10), BLACK);
    EXPECT_EQ(engine.log.Messages(), (std::vector<std::string>{"TIME: 0", "Nodes: 0", "Depth: 7", "Time up: 0",
                                                               "Best:", "Tmpcount = 0 10,10"}));
    EXPECT_EQ(engine.clock.Sleeps(), c.sleeps);
    EXPECT_TRUE(engine.random.draw_maxima.empty());
  }
}

TEST(SearchBestMove, ARecommendedSquareOffThePlayAreaIsAnsweredButNotWritten) {
  TestEngine engine;
  EXPECT_EQ(SearchBestMove(engine.state, 0, 0), "-1,-1");
  EXPECT_EQ(engine.state.board.at(0, 0), BORDER);
}

/// Runs each worker at once, but reports worker id as running for its first id - 1 questions; the
/// second worker started is never started at all (identifier 0).
class SlowToEndLauncher final : public WorkerLauncher {
 public:
  int32_t Start(std::function<void()> entry) override {
    ++started_;
    if (started_ == 2) return 0;
    entry();
    return started_;
  }
  bool IsRunning(int32_t id) const override {
    asked.push_back(id);
    if (id == 0) return false;
    return ++answers_[id] < id;
  }
  void JoinAll() override { ++joins; }

  mutable std::vector<int32_t> asked;
  int32_t joins = 0;

 private:
  int32_t started_ = 0;
  mutable std::map<int32_t, int32_t> answers_;
};

TEST(SearchBestMove, PollsEveryWorkerEachPassAndSleepsOnceMoreAfterTheLastEnds) {
  FakeClock clock;
  ScriptedRandom random;
  SlowToEndLauncher launcher;
  EngineState state{clock, random, launcher, testing::kTestTableBytes};
  ResetBoard(state.board);
  DrawOnto(state.board, {"X"}, 2, 2);  // candidates (2, 3), (3, 2), (3, 3)
  const RootSearch losing = [](const SearchContext&, const Board&, SearchTask& task) { task.score = -5; };

  // The worker that never started keeps score 0 and so is the best.
  EXPECT_EQ(SearchBestMove(state, 2, 3, losing), "2,1");
  EXPECT_EQ(launcher.asked, (std::vector<int32_t>{1, 0, 3, 1, 0, 3, 1, 0, 3}));
  EXPECT_EQ(clock.Sleeps(), (std::vector<int32_t>{10, 10, 10}));
  EXPECT_EQ(launcher.joins, 1);
}

}  // namespace
}  // namespace quintet
