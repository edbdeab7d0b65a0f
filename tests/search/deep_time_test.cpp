/*
 * Checks the time rules for the deep levels. A deep turn's limit is the lesser of the turn's time
 * and a twentieth of the game time left. A deeper search may begin only while the elapsed time
 * plus three times the last search stays under that limit less a 300 ms margin. The solver gets an
 * eighth of that reduced limit. Each case builds a fresh TimeControl, feeds it what the manager
 * sent and the turns played, then compares the derived values with numbers worked by hand.
 */
#include "search/deep_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

namespace quintet {
namespace {

// Every turn here begins at this tick, so each elapsed time is an offset from it.
constexpr uint32_t kStart = 10000;

/// Plays a turn of that many milliseconds.
void PlayTurn(TimeControl& time, int32_t milliseconds) {
  // The turn's length is taken off the game time left; for example, 60000 − 12000 − 8000 = 40000
  // in the game-time case.
  time.BeginTurn(kStart);
  time.EndTurn(kStart + static_cast<uint32_t>(milliseconds));
}

TEST(DeepTime, TheDeepLevelTakesTheTurnOrATwentiethOfTheGameTimeLeftWhicheverIsLess) {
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
         // A time left that was sent replaces the match timeout as the game's clock: 20000 / 20 =
         // 1000.
         t.SetMatchTimeout(60000);
         t.SetTimeLeft(20000);
       },
       20000, 1000},
      {"the time left sent, less the turns since",
       [](TimeControl& t) {
         // Turns played after the time left arrives are taken off it: 20000 − 4000 = 16000, a
         // twentieth of which is 800.
         t.SetTimeLeft(20000);
         PlayTurn(t, 4000);
       },
       16000, 800},
      {"game time 0: no limit, whatever time left comes",
       [](TimeControl& t) {
         // A match timeout of 0 means no game limit, so even a later time left of 1000 leaves
         // GameTimeLeft empty and the turn's 5000 stands.
         t.SetMatchTimeout(0);
         t.SetTimeLeft(1000);
       },
       std::nullopt, 5000},
      {"a new game forgets the time left and the turns used",
       [](TimeControl& t) {
         // NewGame drops the 30000 used and the time left of 1000, but the 60000 match timeout
         // still applies afterwards.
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
    EXPECT_EQ(DeepTimeout(time), c.deep_timeout);
    // The deep copy keeps the start tick, so elapsed time is measured from the same point under
    // the smaller limit.
    const TimeControl deep = ForDeepLevel(time);
    EXPECT_EQ(deep.TimeoutTurn, c.deep_timeout);
    EXPECT_EQ(deep.TurnStartTick, time.TurnStartTick);
    EXPECT_EQ(time.TimeoutTurn, 5000);  // levels 1 to 7 keep the turn's time
  }
}

TEST(DeepTime, ADeeperSearchBeginsOnlyWhenThreeTimesTheLastSearchFitsBeforeTheDeepTurnIsSpent) {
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
    // A time left lowers the deep limit to 20000 / 20 = 1000, and the boundary follows it even
    // where the turn's 2000 would allow more.
    if (c.time_left) time.SetTimeLeft(*c.time_left);
    time.BeginTurn(kStart);
    // Begins only if elapsed + 3 × last < limit − 300: with 2000, 1399 + 300 = 1699 begins and
    // 1400 + 300 = 1700 does not; with 1000, 399 + 300 = 699 < 700.
    EXPECT_EQ(MayBeginDeeper(time, kStart + static_cast<uint32_t>(c.elapsed), c.last), c.begins);
  }
}

TEST(DeepTime, TheDeepLevelsSolverStopsAtAnEighthOfItsTurnLessTheMargin) {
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
    // A start near the top of uint32_t makes the deadline wrap: (2^32 − 101 + 212) mod 2^32 = 111,
    // and SolverMayRun is checked across that wrap.
    time.BeginTurn(c.start);
    // The deadline is the start plus (limit − 300) / 8 with integer division: 1700 / 8 = 212, 700
    // / 8 = 87, and a limit of 300 or less gives the start itself.
    EXPECT_EQ(SolverDeadline(time), c.deadline);
    EXPECT_EQ(SolverMayRun(time, c.start), c.deadline != c.start);
    // When the deadline equals the start the solver has no tick at all, so the last-tick check is
    // waived then.
    EXPECT_TRUE(SolverMayRun(time, c.deadline - 1) || c.deadline == c.start);
    EXPECT_FALSE(SolverMayRun(time, c.deadline));
    EXPECT_FALSE(SolverMayRun(time, c.deadline + 1000));
  }
}

}  // namespace
}  // namespace quintet
