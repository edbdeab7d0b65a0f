/*
 * Checks ParseMoveReply, which turns a manager's reply text into an optional ProtocolSquare,
 * against a table of accepted and refused strings. It also checks that SquareText and
 * ParseMoveReply agree on every square of the play area.
 */
#include "protocol/move_reply.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace quintet {
namespace {

// Only two plain decimal numbers, each 0 to 19, joined by one comma are taken; a leading zero, a
// sign, a space, a CR or a third field leaves the optional empty.
TEST(ParseMoveReply, AcceptsOnlyPlainSquaresOfThePlayArea) {
  struct ReplyCase {
    const char* text;
    std::optional<ProtocolSquare> square;
  };
  const std::optional<ProtocolSquare> none;
  // clang-format off
  const ReplyCase cases[] = {
      {"0,0", ProtocolSquare{0, 0}},  {"19,19", ProtocolSquare{19, 19}}, {"12,3", ProtocolSquare{12, 3}},
      {"20,0", none},   {"0,20", none},  {"-1,3", none},  {"05,5", none},  {"5,", none},    {",5", none},
      {"5 5", none},    {"5,5,", none},  {"OK", none},    {"1,2,3", none}, {"", none},      {"+1,1", none},
      {"100,1", none},  {"5,5\r", none}, {" 5,5", none},  {"10,10 x", none}, {"3,12,", none},
  };
  // clang-format on
  for (const ReplyCase& c : cases) EXPECT_EQ(ParseMoveReply(c.text), c.square) << c.text;
}

TEST(SquareText, IsReadBackAsTheSameSquareEverywhereOnTheBoard) {
  for (int32_t x = 0; x < kBoardSide; ++x) {
    for (int32_t y = 0; y < kBoardSide; ++y) {
      const ProtocolSquare square{x, y};
      // Reading back what SquareText wrote must give the same x and y, so the two cannot swap or
      // shift the coordinates.
      EXPECT_EQ(ParseMoveReply(SquareText(square)), square) << SquareText(square);
    }
  }
}

}  // namespace
}  // namespace quintet
