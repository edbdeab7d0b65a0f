#include "advice/advisor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace quintet {
namespace {

using testing::GameNamed;

TEST(Advisor, GivesAPositionTheSameAdviceAloneOrAfterOthers) {
  const std::vector<ProtocolSquare> moves = GameNamed("j11 k10 k11 l9 l11 c18 i11 m12");
  Advisor fresh;
  const Advice alone = fresh.Advise(moves, 5);
  Advisor used;
  for (size_t count = 0; count <= moves.size(); ++count) used.Advise(moves, count);
  const Advice after = used.Advise(moves, 5);
  ASSERT_TRUE(alone.available);
  EXPECT_EQ(alone.colour, WHITE);
  EXPECT_TRUE(alone.decision.searched);
  EXPECT_EQ(after.move, alone.move);
  EXPECT_EQ(after.decision.candidates, alone.decision.candidates);  // bounds included
  EXPECT_EQ(after.decision.best, alone.decision.best);
  EXPECT_EQ(after.decision.nodes, alone.decision.nodes);
  EXPECT_EQ(after.decision.depth, 7);
  EXPECT_EQ(after.words.words, alone.words.words);
  AdviceSettings shallow;
  shallow.depth = 3;
  EXPECT_EQ(Hint(GameNamed("j11 k10 k11 l9 l11"), shallow).decision.depth, 3);
  EXPECT_FALSE(Hint(GameNamed("h8 a1 i8 t1 j8 a20 k8 t20 l8")).available);  // Black has won
}

}  // namespace
}  // namespace quintet
