#include "advice/threat_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advice/advice_json.h"
#include "support/test_support.h"

namespace quintet {
namespace {

using testing::SquaresNamed;

TEST(ThreatMarks, MarkEachSidesFiveSquaresAndOpenFourSquares) {
  // Black: an open three h8-j8. White: a four a1-a4 closed by the board's edge (five at a5).
  const std::vector<ProtocolSquare> moves = SquaresNamed("h8 a1 i8 a2 j8 a3 t20 a4");
  const std::vector<ThreatMark> marks = ThreatMarks(moves);
  const std::vector<ProtocolSquare> marked = SquaresNamed("g8 k8 a5");
  const std::vector<ThreatMark> expected = {
      {marked[0], BLACK, false}, {marked[1], BLACK, false}, {marked[2], WHITE, true}};
  EXPECT_EQ(marks, expected);
  EXPECT_EQ(ThreatMarksJson({expected[0], expected[2]}),
            R"([{"square":"g8","colour":"Black","kind":"open-four"},{"square":"a5","colour":"White","kind":"five"}])");
  std::vector<ProtocolSquare> won = moves;
  won.push_back(SquaresNamed("t19")[0]);
  won.push_back(marked[2]);  // White's five: the game is over and nothing is marked
  EXPECT_EQ(ThreatMarks(won), std::vector<ThreatMark>{});
}

}  // namespace
}  // namespace quintet
