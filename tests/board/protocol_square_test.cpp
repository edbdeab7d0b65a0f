/*
 * Checks that ParseTypedSquare reads both a letter-and-number name and an "x,y" pair, trims
 * surrounding spaces, and returns no square for malformed or out-of-range text. "a20" gives (0, 0)
 * and "t1" gives (19, 19), so the number counts down as y rises.
 */
#include "board/protocol_square.h"

#include <gtest/gtest.h>

#include <optional>

namespace quintet {
namespace {

TEST(TypedSquares, NamesAndProtocolCoordinatesBothWork) {
  struct TypedCase {
    const char* text;
    std::optional<ProtocolSquare> square;
  };
  const std::optional<ProtocolSquare> none;
  // clang-format off
  const TypedCase cases[] = {
      {"a20", ProtocolSquare{0, 0}},  {"t1", ProtocolSquare{19, 19}}, {"K10", ProtocolSquare{10, 10}},
      {" h8 ", ProtocolSquare{7, 12}}, {"7,12", ProtocolSquare{7, 12}}, {"19,0", ProtocolSquare{19, 0}},
      {"u1", none}, {"a0", none}, {"a21", none}, {"20,1", none}, {"h", none}, {"", none}, {"8h", none},
  };
  // clang-format on
  for (const TypedCase& c : cases) {
    EXPECT_EQ(ParseTypedSquare(c.text), c.square) << c.text;
    if (c.square) {
      // Round trip: whichever form the text came in, the name SquareName writes for the square
      // must parse back to that same square.
      EXPECT_EQ(ParseTypedSquare(SquareName(*c.square)), c.square) << c.text;
    }
  }
}

}  // namespace
}  // namespace quintet
