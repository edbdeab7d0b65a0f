#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "search/search_driver.h"
#include "search/search_test_support.h"
#include "support/test_support.h"

namespace quintet {
namespace {

using testing::DrawOnto;
using testing::Squares;
using testing::SquaresOf;
using testing::TestEngine;

// BLACK's two in a column below WHITE's three scattered stones. At depth 7 both ends of the two, (17, 15) and
// (17, 18), are best; searched two plies deeper only (17, 15) is.
void DrawTwoBelowThree(Board& board) {
  DrawOnto(board,
           {
               "OO..",
               "....",
               "O...",
               "....",
               "...X",
               "...X",
           },
           14, 12);
}
constexpr std::pair<int32_t, int32_t> kRecommended = {17, 18};  // among the best at depth 7 only

constexpr uint32_t kTurnStart = 5000;
constexpr int32_t kTurnMilliseconds = 2000;

/// A test engine at a level on that position, its turn begun; when stop_at is given, the clock jumps past the
/// turn's limit (less its margin) as soon as the search of that depth begins, so that the search cannot finish.
struct LevelEngine {
  TestEngine engine;
  std::vector<std::string> messages;

  LevelEngine(SearchMode mode, int32_t level, std::optional<int32_t> stop_at) {
    EngineState& state = engine.state;
    state.search_settings.search_mode = mode;
    state.search_settings.max_depth = level;
    state.settings.TimeoutTurn = kTurnMilliseconds;
    state.settings.TurnStartTick = static_cast<int32_t>(kTurnStart);
    engine.clock.Set(kTurnStart);
    const std::string jump_at = stop_at ? "Deeper: " + std::to_string(*stop_at) + " begun" : "";
    state.log.Attach([this, jump_at](std::string_view message) {
      messages.emplace_back(message);
      if (!jump_at.empty() && message == jump_at) engine.clock.Set(kTurnStart + kTurnMilliseconds);
    });
    DrawTwoBelowThree(state.board);
  }

  bool Logged(std::string_view message) const {
    return std::find(messages.begin(), messages.end(), message) != messages.end();
  }
};

/// A clock that stands still while its step is 0, and otherwise moves on by the step at every reading.
class PausableClock final : public Clock {
 public:
  explicit PausableClock(uint32_t now) : now_(now) {}
  uint32_t TickCount() override { return now_.fetch_add(step_.load()) + step_.load(); }
  void Sleep(int32_t) override {}
  void Set(uint32_t now) { now_.store(now); }
  uint32_t Now() const { return now_.load(); }
  void SetStep(uint32_t step) { step_.store(step); }

 private:
  std::atomic<uint32_t> now_;
  std::atomic<uint32_t> step_{0};
};

/// What a level-11 decision did about depth 11 when depth 9 took a known time.
struct DeeperChoice {
  bool began = false;
  int64_t depth9_milliseconds = -1;  // as the driver logged it
  uint32_t tick_of_choice = 0;       // the clock when the driver chose
};

/// A level-11 decision on the two below three, its turn begun at turn_start with turn_milliseconds: the
/// clock stands still but for the depth-9 search, during which it moves a millisecond at every reading, so
/// that search takes the same time in every run. A depth-11 search that begins is stopped at once.
DeeperChoice ChooseDepthEleven(SearchMode mode, uint32_t turn_start, int32_t turn_milliseconds) {
  PausableClock clock(kTurnStart);
  testing::ScriptedRandom random;
  InlineLauncher workers;
  EngineState state{clock, random, workers, testing::kTestTableBytes, 1};
  ResetBoard(state.board);
  DrawTwoBelowThree(state.board);
  state.search_settings.search_mode = mode;
  state.search_settings.max_depth = 11;
  state.settings.TimeoutTurn = turn_milliseconds;
  state.settings.BeginTurn(turn_start);
  DeeperChoice choice;
  const std::string done = "Deeper: 9 done ";
  state.log.Attach([&](std::string_view message) {
    if (message == "Deeper: 9 begun") clock.SetStep(1);
    if (message.starts_with(done)) {
      clock.SetStep(0);
      choice.depth9_milliseconds = std::stoll(std::string(message.substr(done.size())));
      choice.tick_of_choice = clock.Now();
    }
    if (message == "Deeper: 11 begun") {
      choice.began = true;
      clock.Set(turn_start + static_cast<uint32_t>(turn_milliseconds));
    }
  });
  random.Push(0);
  SearchBestMove(state, kRecommended.first, kRecommended.second);
  return choice;
}

TEST(DeepLevel, ADeeperSearchBeginsOnlyWhenThreeTimesTheLastSearchsTimeIsLeft) {
  // A turn of 100 s: spent after 99700 ms. A first run finds how long depth 9 takes (L) and when the driver
  // chooses; then the turn's start moves so that the choice falls at elapsed E with E + 3L just short of the
  // point where the turn is spent, at it, and past it.
  constexpr int32_t kTurn = 100000;
  constexpr int64_t kSpentAfter = kTurn - 300;
  // The rule is the driver's, whichever search scores the roots: the pruned one, which is quicker, shows it.
  {
    const SearchMode mode = SearchMode::kPruned;
    // The turn began long enough ago that the solver's share of it is spent, as in the runs below: the roots
    // it would add or drop would change what depth 9 searches.
    const DeeperChoice first = ChooseDepthEleven(mode, kTurnStart - kTurn / 2, kTurn);
    ASSERT_TRUE(first.began);
    const int64_t last = first.depth9_milliseconds;
    ASSERT_GT(last, 10);  // enough for the growth to tell
    for (int64_t past : {-1, 0, 1}) {
      SCOPED_TRACE("E + 3L - spent point = " + std::to_string(past));
      const int64_t elapsed = kSpentAfter - 3 * last + past;
      const auto turn_start = static_cast<uint32_t>(static_cast<int64_t>(first.tick_of_choice) - elapsed);
      const DeeperChoice choice = ChooseDepthEleven(mode, turn_start, kTurn);
      ASSERT_EQ(choice.depth9_milliseconds, last);
      ASSERT_EQ(choice.tick_of_choice - turn_start, elapsed);
      EXPECT_EQ(choice.began, past < 0);
    }
  }
}

TEST(DeepLevel, AGameClockRunningLowShortensTheDeepLevelsTurnAndTheDecisionEndsWithinIt) {
  struct GameClockCase {
    const char* name;
    int32_t level;
    std::function<void(TimeControl&)> told;
    int32_t limit;  // the decision ends within this many milliseconds of the turn's start
    int32_t depth;  // of the search that decided
    bool time_ran_out;
  };
  // The turn's time is 3000 in every case; the clock moves a millisecond at every reading, so a search deeper
  // than 7 always runs into its limit or is not begun. The solver comes first and takes up to its share of the
  // deep level's turn (it reads the clock every 1,024 stones), which leaves a shortened turn no room for depth 9.
  const GameClockCase cases[] = {
      {"the turn alone", 15, [](TimeControl&) {}, 3000, 11, false},
      {"a game clock with no limit", 15, [](TimeControl& t) { t.SetMatchTimeout(0); }, 3000, 11, false},
      {"a game clock running low", 15, [](TimeControl& t) { t.SetTimeLeft(20000); }, 1000, 7, false},
      {"a game time mostly used", 15,
       [](TimeControl& t) {
         t.SetMatchTimeout(60000);
         t.BeginTurn(0);
         t.EndTurn(40000);
       },
       1000, 7, false},
      {"less left than the turn: every root rated at once", 15, [](TimeControl& t) { t.SetTimeLeft(2000); }, 100, 7,
       true},
      {"level 7 goes by the turn alone", 7, [](TimeControl& t) { t.SetTimeLeft(2000); }, 3000, 7, false},
  };
  for (const GameClockCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::SteppingClock clock(1);
    testing::ScriptedRandom random;
    InlineLauncher workers;
    EngineState state{clock, random, workers, testing::kTestTableBytes, 1};
    ResetBoard(state.board);
    DrawTwoBelowThree(state.board);
    state.search_settings.max_depth = c.level;
    state.settings.TimeoutTurn = 3000;
    c.told(state.settings);
    state.settings.BeginTurn(0);
    for (int32_t i = 0; i < 8; ++i) random.Push(0);

    SearchBestMove(state, kRecommended.first, kRecommended.second);
    const uint32_t ended = clock.TickCount();

    EXPECT_LE(ended, static_cast<uint32_t>(c.limit));
    EXPECT_EQ(state.last_decision.time_ran_out, c.time_ran_out);
    EXPECT_EQ(state.settings.TimeUpFlag.load(), c.time_ran_out ? 1 : 0);
    EXPECT_EQ(state.last_decision.depth, c.depth);
  }
}

TEST(DeepLevel, PlaysTheDeepestSearchThatFinishedAndLeavesNoTraceOfOneThatDidNot) {
  struct LevelCase {
    const char* name;
    int32_t level;
    std::optional<int32_t> stop_at;
    std::string reply;
    int32_t depth;
    std::vector<std::string> deeper_log;  // what the driver logs of its deeper searches
  };
  const LevelCase cases[] = {
      {"depth 9 finishes", 9, std::nullopt, "16,14", 9, {"Deeper: 9 begun", "Deeper: 9 done 0"}},
      {"depth 9 cannot finish: depth 7 decides", 9, 9, "16,17", 7, {"Deeper: 9 begun", "Deeper: 9 stopped"}},
      {"depth 11 cannot finish: depth 9 decides",
       11,
       11,
       "16,14",
       9,
       {"Deeper: 9 begun", "Deeper: 9 done 0", "Deeper: 11 begun", "Deeper: 11 stopped"}},
      {"the default searches no deeper", 7, std::nullopt, "16,17", 7, {}},
  };
  for (SearchMode mode : {SearchMode::kPruned, SearchMode::kNodeExact}) {
    for (const LevelCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (mode == SearchMode::kPruned ? ", pruned" : ", node-exact"));
      LevelEngine level(mode, c.level, c.stop_at);
      EngineState& state = level.engine.state;
      level.engine.random.Push(0);  // the draw over a best list of one

      EXPECT_EQ(SearchBestMove(state, kRecommended.first, kRecommended.second), c.reply);
      EXPECT_EQ(state.last_decision.depth, c.depth);
      // The line is the deciding search's, whole here: from the move played, as long as its depth.
      ASSERT_FALSE(state.last_decision.line.empty());
      EXPECT_EQ(state.last_decision.line.front(), state.last_decision.move);
      EXPECT_EQ(state.last_decision.line.size(), static_cast<size_t>(c.depth));
      std::vector<std::string> deeper_log;
      for (const std::string& message : level.messages) {
        if (message.starts_with("Deeper: ")) deeper_log.push_back(message);
      }
      EXPECT_EQ(deeper_log, c.deeper_log);
      EXPECT_TRUE(level.Logged("Depth: " + std::to_string(c.depth)));
      EXPECT_TRUE(level.Logged("Time up: 0"));
      EXPECT_FALSE(state.last_decision.time_ran_out);
      // A search that ran out of its time narrows no later roots.
      EXPECT_EQ(state.settings.TimeUpFlag.load(), 0);

      // The next decision, on the same position with a new turn, lists every adjacent square as its roots and
      // finds what an engine that never searched deeper finds, whatever the aborted search left in the table.
      ResetBoard(state.board);
      DrawTwoBelowThree(state.board);
      state.search_settings.max_depth = kSearchDepth;
      state.settings.TimeoutTurn = testing::kNeverTimeUp;
      CandidateList next_best;
      SearchBestMove(state, kRecommended.first, kRecommended.second, &next_best);
      TestEngine fresh;
      fresh.state.search_settings.search_mode = mode;
      fresh.state.settings.TimeoutTurn = testing::kNeverTimeUp;
      DrawTwoBelowThree(fresh.state.board);
      CandidateList fresh_best;
      SearchBestMove(fresh.state, kRecommended.first, kRecommended.second, &fresh_best);
      EXPECT_EQ(state.last_decision.candidates.size(), fresh.state.last_decision.candidates.size());
      EXPECT_EQ(SquaresOf(next_best), SquaresOf(fresh_best));
      EXPECT_EQ(SquaresOf(next_best), (Squares{{17, 15}, {17, 18}}));
    }
  }
}

TEST(DeepLevel, ADeeperSearchBeginsOnlyWhenTheTimeLeftLooksEnough) {
  // The turn is nearly spent when the depth-7 search ends: no deeper search begins, and depth 7 decides.
  LevelEngine level(SearchMode::kPruned, 15, std::nullopt);
  EngineState& state = level.engine.state;
  state.settings.TurnStartTick = static_cast<int32_t>(kTurnStart - (kTurnMilliseconds - 300));
  EXPECT_EQ(SearchBestMove(state, kRecommended.first, kRecommended.second), "16,17");
  EXPECT_EQ(state.last_decision.depth, 7);
  EXPECT_TRUE(level.Logged("Deeper: 9 not begun"));
  EXPECT_EQ(state.settings.TimeUpFlag.load(), 0);
}

}  // namespace
}  // namespace quintet
