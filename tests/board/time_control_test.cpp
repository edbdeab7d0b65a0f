/*
 * Checks when TimeControl::TurnSpent reports a turn as spent, measured from the tick count given
 * to BeginTurn. The cases imply a 300 ms margin: a 1000 ms turn is not spent after 700 ms but is
 * after 701, and a turn time of 300 alone is not spent at once. The same answers must hold after
 * the match timeout and the time left are changed.
 */
#include "board/time_control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace quintet {
namespace {

// A tick count far from the 32-bit wrap, so the plain cases never cross it.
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
    // The addition is unsigned, so in the wrap cases 0xFFFFFF00 plus 336 comes to 80, and the
    // check must still measure 336 ms. That equals 636 less the margin, so 636 is not spent and
    // 635 is.
    EXPECT_EQ(time.TurnSpent(c.start + static_cast<uint32_t>(c.elapsed)), c.spent);
    // The game's clock is the deep level's alone.
    time.SetMatchTimeout(1000);
    time.SetTimeLeft(0);
    // The same expectation again, now with no time left in the game.
    EXPECT_EQ(time.TurnSpent(c.start + static_cast<uint32_t>(c.elapsed)), c.spent);
  }
}

}  // namespace
}  // namespace quintet
