/*
 * Tests SeededRandom and DrawIndex. Draws collects count results of Uniform(max). The tests check
 * that a seed fixes the sequence, that draws cover 0 to max inclusive, and that a maximum below
 * one gives 0 while still consuming a draw. ScriptedRandom returns set values and records each
 * maximum asked, which checks DrawIndex's fallback to index 0.
 */
#include "platform/random_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "support/test_support.h"

namespace quintet {
namespace {

std::vector<int32_t> Draws(RandomSource& random, int32_t max, int count) {
  std::vector<int32_t> draws;
  for (int i = 0; i < count; ++i) draws.push_back(random.Uniform(max));
  return draws;
}

TEST(SeededRandom, TheSameSeedGivesTheSameDraws) {
  SeededRandom first(7);
  SeededRandom second(99);
  // Seed restarts the sequence, so the seed given to the constructor no longer matters.
  second.Seed(7);
  EXPECT_EQ(Draws(first, 1000, 50), Draws(second, 1000, 50));
  first.Seed(8);
  second.Seed(9);
  EXPECT_NE(Draws(first, 1000, 50), Draws(second, 1000, 50));
}

TEST(SeededRandom, DrawsEveryValueFromZeroToMaxAndNothingElse) {
  SeededRandom random(12345);
  for (const int32_t max : {1, 2, 6, 19}) {
    SCOPED_TRACE(max);
    std::set<int32_t> seen;
    for (const int32_t draw : Draws(random, max, 400)) {
      ASSERT_GE(draw, 0);
      ASSERT_LE(draw, max);
      seen.insert(draw);
    }
    // The range includes max itself: max 19 must show all 20 values from 0 to 19 within 400 draws.
    EXPECT_EQ(seen.size(), static_cast<size_t>(max) + 1);
  }
}

TEST(SeededRandom, AMaximumBelowOneGivesZero) {
  SeededRandom random(3);
  for (const int32_t max : {0, -1, INT32_MIN}) EXPECT_EQ(random.Uniform(max), 0) << max;
  const int32_t large = random.Uniform(INT32_MAX);
  EXPECT_GE(large, 0);
}

TEST(SeededRandom, ADrawOverOneValueStillMovesTheSequenceOn) {
  SeededRandom drew_over_one(42);
  SeededRandom did_not(42);
  // Uniform(0) still uses up one step, just as a draw over a wide range does, so the next 20 draws
  // of both sources agree.
  drew_over_one.Uniform(0);
  did_not.Uniform(1000000);
  EXPECT_EQ(Draws(drew_over_one, 1000000, 20), Draws(did_not, 1000000, 20));
}

TEST(DrawIndex, IsOneDrawOverTheListAndNeverLeavesIt) {
  struct Case {
    const char* name;
    int32_t value;  // what the source returns
    size_t count;
    size_t expected;
  };
  const std::vector<Case> cases = {
      {"a value in range is the index", 2, 5, 2},
      {"the last entry", 4, 5, 4},
      {"a value past the list falls back to the first entry", 5, 5, 0},
      {"a negative value falls back to the first entry", -1, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScriptedRandom random{c.value};
    EXPECT_EQ(DrawIndex(random, c.count), c.expected);
    // DrawIndex asks for exactly one draw with maximum count - 1, for example 4 for a list of 5.
    EXPECT_EQ(random.draw_maxima, std::vector<int32_t>{static_cast<int32_t>(c.count) - 1});
  }
}

}  // namespace
}  // namespace quintet
