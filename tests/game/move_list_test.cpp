/*
 * Checks ParseMoveList: an error names the move's place in the list and, once the word reads as a
 * square, the square too; a valid list may mix board names with x,y squares between any blanks.
 */
#include "game/move_list.h"

#include <gtest/gtest.h>

#include <string>

namespace quintet {
namespace {

TEST(ParseMoveList, RefusesWordsThatAreNoSquareAndMovesThatAreNoGame) {
  struct ListCase {
    const char* text;
    const char* error;
  };
  const ListCase cases[] = {
      {"h8 z9", "move 2: no square"},
      {"h8 h8", "move 2 (h8): the square is taken"},
      {"a1 b1 a2 b2 a3 b3 a4 b4 a5 b5", "move 10 (b5): the game has ended"},
  };
  for (const ListCase& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseMoveList(c.text, error).has_value()) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  EXPECT_EQ(ParseMoveList(" h8\ti9\n9,9 ", error).value().size(), 3u);
}

}  // namespace
}  // namespace quintet
