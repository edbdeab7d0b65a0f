/*
 * Checks GameWordsJson on a five-move game by comparing the exact JSON text of its first and its
 * last move object.
 */
#include "advice/advice_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace quintet {
namespace {

using testing::SquaresNamed;

TEST(GameWordsJson, NumbersEveryMoveAndGivesTheShapesByName) {
  const std::vector<ProtocolSquare> moves = SquaresNamed("h8 a1 i8 a2 j8");
  const std::string json = GameWordsJson(moves);
  // The first object is cut one character past the start of the first "},{", so it ends with its
  // own closing brace.
  EXPECT_EQ(json.substr(0, json.find("},{") + 1),
            R"([{"number":1,"colour":"Black","square":"h8","words":"a quiet move",)"
            R"("completes_five":false,"double_threat":"","made":[],"blocks_five":[],"takes_four_square":false,)"
            R"("blocks_open_three":[],"leaves":[]})");
  // The last object is found by its last "{"number": key and runs through the array's closing
  // bracket.
  EXPECT_EQ(json.substr(json.rfind(R"({"number":)")),
            R"({"number":5,"colour":"Black","square":"j8","words":"makes an open three at h8)"
            "\u2013"
            R"(j8",)"
            R"("completes_five":false,"double_threat":"","made":[{"kind":"open-three","colour":"Black",)"
            R"("stones":["h8","i8","j8"],"squares":["g8","k8"]}],"blocks_five":[],"takes_four_square":false,)"
            R"("blocks_open_three":[],"leaves":[]}])");
}

}  // namespace
}  // namespace quintet
