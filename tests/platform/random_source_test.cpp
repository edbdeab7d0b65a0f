#include "platform/random_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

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
    EXPECT_EQ(seen.size(), static_cast<size_t>(max) + 1);
  }
}

TEST(SeededRandom, AMaximumBelowOneGivesZero) {
  SeededRandom random(3);
  for (const int32_t max : {0, -1, INT32_MIN}) EXPECT_EQ(random.Uniform(max), 0) << max;
  const int32_t large = random.Uniform(INT32_MAX);
  EXPECT_GE(large, 0);
}

}  // namespace
}  // namespace quintet
