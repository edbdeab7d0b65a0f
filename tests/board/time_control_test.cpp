#include "board/time_control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

namespace quintet {
namespace {

constexpr uint32_t kStart = 10000;

TEST(TimeControl, ATurnIsSpentOnceItsTimeLessTheMarginHasPassedWhateverTheGameHasLeft) {
  struct SpentCase {
    const char* name;
    int32_t timeout_turn;
    uint32_t start;
    int32_t elapsed;
    bool spent;
  };
  // clang-format off
  const SpentCase cases[] = {
      {"at the limit less the margin", 1000, kStart, 700, false},
      {"a millisecond past it", 1000, kStart, 701, true},
      {"no turn time: spent at once", 0, kStart, 0, true},
      {"a turn time of the margin alone", 300, kStart, 0, false},
      {"across the wrap of the tick count", 636, 0xFFFFFF00u, 336, false},
      {"across the wrap, a millisecond past", 635, 0xFFFFFF00u, 336, true},
      {"the lowest turn time does not wrap into never", std::numeric_limits<int32_t>::min(), kStart, 0, true},
      {"the highest turn time", std::numeric_limits<int32_t>::max(), kStart, 1 << 30, false},
  };
  // clang-format on
  for (const SpentCase& c : cases) {
    SCOPED_TRACE(c.name);
    TimeControl time;
    time.TimeoutTurn = c.timeout_turn;
    time.BeginTurn(c.start);
    EXPECT_EQ(time.TurnSpent(c.start + static_cast<uint32_t>(c.elapsed)), c.spent);
    // The game's clock is the deep level's alone.
    time.SetMatchTimeout(1000);
    time.SetTimeLeft(0);
    EXPECT_EQ(time.TurnSpent(c.start + static_cast<uint32_t>(c.elapsed)), c.spent);
  }
}

/// Plays a turn of that many milliseconds.
void PlayTurn(TimeControl& time, int32_t milliseconds) {
  time.BeginTurn(kStart);
  time.EndTurn(kStart + static_cast<uint32_t>(milliseconds));
}

TEST(TimeControl, TheDeepLevelTakesTheTurnOrATwentiethOfTheGameTimeLeftWhicheverIsLess) {
  struct DeepCase {
    const char* name;
    std::function<void(TimeControl&)> told;  // what the manager sent, and the turns played
    std::optional<int64_t> game_left;
    int32_t deep_timeout;
  };
  // The turn's time is 5000 in every case.
  const DeepCase cases[] = {
      {"nothing about the game", [](TimeControl&) {}, std::nullopt, 5000},
      {"plenty left", [](TimeControl& t) { t.SetTimeLeft(200000); }, 200000, 5000},
      {"a minute left", [](TimeControl& t) { t.SetTimeLeft(60000); }, 60000, 3000},
      {"less left than a turn", [](TimeControl& t) { t.SetTimeLeft(4000); }, 4000, 200},
      {"over time", [](TimeControl& t) { t.SetTimeLeft(-5); }, -5, 0},
      {"a game time, nothing used", [](TimeControl& t) { t.SetMatchTimeout(60000); }, 60000, 3000},
      {"a game time less this game's turns",
       [](TimeControl& t) {
         t.SetMatchTimeout(60000);
         PlayTurn(t, 12000);
         PlayTurn(t, 8000);
       },
       40000, 2000},
      {"the time left sent goes before the game time",
       [](TimeControl& t) {
         t.SetMatchTimeout(60000);
         t.SetTimeLeft(20000);
       },
       20000, 1000},
      {"the time left sent, less the turns since",
       [](TimeControl& t) {
         t.SetTimeLeft(20000);
         PlayTurn(t, 4000);
       },
       16000, 800},
      {"game time 0: no limit, whatever time left comes",
       [](TimeControl& t) {
         t.SetMatchTimeout(0);
         t.SetTimeLeft(1000);
       },
       std::nullopt, 5000},
      {"a new game forgets the time left and the turns used",
       [](TimeControl& t) {
         t.SetMatchTimeout(60000);
         PlayTurn(t, 30000);
         t.SetTimeLeft(1000);
         t.NewGame();
       },
       60000, 3000},
  };
  for (const DeepCase& c : cases) {
    SCOPED_TRACE(c.name);
    TimeControl time;
    time.TimeoutTurn = 5000;
    c.told(time);
    EXPECT_EQ(time.GameTimeLeft(), c.game_left);
    EXPECT_EQ(time.DeepTimeout(), c.deep_timeout);
    const TimeControl deep = time.ForDeepLevel();
    EXPECT_EQ(deep.TimeoutTurn, c.deep_timeout);
    EXPECT_EQ(deep.TurnStartTick, time.TurnStartTick);
    EXPECT_EQ(time.TimeoutTurn, 5000);  // levels 1 to 7 keep the turn's time
  }
}

TEST(TimeControl, ADeeperSearchBeginsOnlyWhenThreeTimesTheLastSearchFitsBeforeTheDeepTurnIsSpent) {
  struct BoundaryCase {
    const char* name;
    std::optional<int32_t> time_left;
    int32_t elapsed;
    int64_t last;
    bool begins;
  };
  // The turn's time is 2000: spent after 1700. A time left of 20000 makes it 1000: spent after 700.
  // clang-format off
  const BoundaryCase cases[] = {
      {"well inside", std::nullopt, 0, 100, true},
      {"one short of the point", std::nullopt, 1399, 100, true},
      {"exactly at it", std::nullopt, 1400, 100, false},
      {"past it", std::nullopt, 1401, 100, false},
      {"a search that took no time, just inside", std::nullopt, 1699, 0, true},
      {"a search that took no time, at the point", std::nullopt, 1700, 0, false},
      {"twice the last search would fit, three times not", std::nullopt, 1000, 300, false},
      {"the game's clock: one short", 20000, 399, 100, true},
      {"the game's clock: at the point", 20000, 400, 100, false},
      {"the game's clock: the turn's rule would begin it", 20000, 1000, 100, false},
  };
  // clang-format on
  for (const BoundaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    TimeControl time;
    time.TimeoutTurn = 2000;
    if (c.time_left) time.SetTimeLeft(*c.time_left);
    time.BeginTurn(kStart);
    EXPECT_EQ(time.MayBeginDeeper(kStart + static_cast<uint32_t>(c.elapsed), c.last), c.begins);
  }
}

TEST(TimeControl, TheDeepLevelsSolverStopsAtAnEighthOfItsTurnLessTheMargin) {
  struct SolverCase {
    const char* name;
    int32_t timeout_turn;
    std::optional<int32_t> time_left;
    uint32_t start;
    uint32_t deadline;  // the first tick at which the solver may no longer run
  };
  const SolverCase cases[] = {
      {"a 2 s turn: 1700 / 8", 2000, std::nullopt, kStart, kStart + 212},
      {"a game clock running low: the deep turn is 1000", 2000, 20000, kStart, kStart + 87},
      {"a turn no longer than the margin: no time at all", 300, std::nullopt, kStart, kStart},
      {"no timeout_turn: no time at all", 0, std::nullopt, kStart, kStart},
      {"the tick count wraps during the share", 2000, std::nullopt, std::numeric_limits<uint32_t>::max() - 100, 111},
  };
  for (const SolverCase& c : cases) {
    SCOPED_TRACE(c.name);
    TimeControl time;
    time.TimeoutTurn = c.timeout_turn;
    if (c.time_left) time.SetTimeLeft(*c.time_left);
    time.BeginTurn(c.start);
    EXPECT_EQ(time.SolverDeadline(), c.deadline);
    EXPECT_EQ(time.SolverMayRun(c.start), c.deadline != c.start);
    EXPECT_TRUE(time.SolverMayRun(c.deadline - 1) || c.deadline == c.start);
    EXPECT_FALSE(time.SolverMayRun(c.deadline));
    EXPECT_FALSE(time.SolverMayRun(c.deadline + 1000));
  }
}

}  // namespace
}  // namespace quintet
