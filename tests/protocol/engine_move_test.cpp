/*
 * Checks how ThinkAsChosen picks a move: with Strong off it must call the given level search,
 * while with Strong on it decides without that callback and answers the centre on an empty board.
 * In no case may state.table end up allocated.
 */
#include "protocol/engine_move.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/board.h"
#include "protocol/move_reply.h"
#include "support/test_support.h"

namespace quintet::testing {
namespace {

TEST(ThinkAsChosen, StrongOrTheLevelsMoveDecisionAndTheCentreOfAnEmptyBoardWithoutATable) {
  struct ChoiceCase {
    const char* name;
    bool strong;
    bool empty;
    bool level_searched;  // the levels' search was asked
  };
  const ChoiceCase cases[] = {
      {"a level searches", false, false, true},
      {"Strong decides without the levels' search", true, false, false},
      {"Strong on an empty board plays the centre, unsearched", true, true, false},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    EngineState& state = engine.state;
    state.search_settings.strong = c.strong;
    // The non-empty cases get two stones, so Strong cannot take the empty-board shortcut.
    if (!c.empty) state.board = DrawBoard({"X.", ".O"}, 10, 10);
    bool searched = false;
    DecisionRecord record;
    // The stub stands in for the levels' search: it flags the call, fills the record and places a
    // stone, so the reply and the record must name the same square.
    const MoveSearch search = [&state, &searched, &record](int32_t x, int32_t y) {  // as the driver plays
      searched = true;
      record.move = {x - 1, y - 1};
      state.board.at(x, y) = BLACK;
      return MoveText(x, y);
    };
    const std::string reply = ThinkAsChosen(state, search, record);
    EXPECT_EQ(searched, c.level_searched);
    ASSERT_TRUE(ParseMoveReply(reply)) << reply;
    EXPECT_EQ(record.move, *ParseMoveReply(reply));
    if (c.empty) {
      EXPECT_EQ(reply, "10,10");
    }
    EXPECT_FALSE(state.table.Allocated());
  }
}

}  // namespace
}  // namespace quintet::testing
