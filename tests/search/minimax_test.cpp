#include "search/minimax.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace quintet {
namespace {

using testing::DrawBoard;
using testing::TestEngine;

SearchContext ContextOf(TestEngine& engine) {
  return {engine.state.settings, engine.state.counters, engine.state.log, engine.state.clock};
}

int64_t TimeUpMessages(const TestEngine& engine) {
  const std::vector<std::string> messages = engine.log.Messages();
  return std::count(messages.begin(), messages.end(), "TimeUp, recursing back");
}

/// A full board without five in a row anywhere: pairs along x and both diagonals, alternation along y.
Board FullBoardWithHoles(std::initializer_list<std::pair<int32_t, int32_t>> holes) {
  Board board = DrawBoard({});
  for (int32_t x = 1; x <= 20; ++x) {
    for (int32_t y = 1; y <= 20; ++y) board.at(x, y) = (x + 2 * y) % 4 < 2 ? BLACK : WHITE;
  }
  for (const auto& [x, y] : holes) board.at(x, y) = EMPTY;
  return board;
}

struct FiveCase {
  std::string name;
  Board board;
  int32_t colour;
  int32_t x;
  int32_t y;
  int32_t expected;
};

TEST(MakesFive, FindsARunOfFiveOrMoreThroughTheSquare) {
  // clang-format off
  const std::vector<FiveCase> cases = {
      {"five along x", DrawBoard({"XXXXX"}, 3, 10), BLACK, 5, 10, 1},
      {"five along y, square at its end", DrawBoard({"O", "O", "O", "O", "O"}, 10, 3), WHITE, 10, 7, 1},
      {"six along y counts as five", DrawBoard({"X", "X", "X", "X", "X", "X"}, 10, 3), BLACK, 10, 8, 1},
      {"five on the diagonal", DrawBoard({"X....", ".X...", "..X..", "...X.", "....X"}, 4, 4), BLACK, 4, 4, 1},
      {"five on the anti-diagonal", DrawBoard({"....O", "...O.", "..O..", ".O...", "O...."}, 10, 1), WHITE, 12, 3, 1},
      {"the other colour's five", DrawBoard({"....O", "...O.", "..O..", ".O...", "O...."}, 10, 1), BLACK, 12, 3, 0},
      {"five against the border", DrawBoard({"XXXXX"}, 1, 1), BLACK, 1, 1, 1},
      {"four", DrawBoard({"XXXX."}, 3, 10), BLACK, 4, 10, 0},
      {"broken run", DrawBoard({"XXX.XX"}, 3, 10), BLACK, 5, 10, 0},
      {"run cut by the opponent", DrawBoard({"XXOXXX"}, 3, 10), BLACK, 6, 10, 0},
      // A stone written off the play area (over the border ring) is not counted.
      {"stone off the play area", DrawBoard({"XXXXX"}, 0, 10), BLACK, 2, 10, 0},
  };
  // clang-format on
  for (const FiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MakesFive(c.colour, c.board, c.x, c.y), c.expected);
  }
}

struct AtOnceCase {
  std::string name;
  Board board;
  int32_t x;
  int32_t y;
  int32_t colour;
  int32_t timeout_turn;
  int32_t depth_limit;
  int32_t expected;
  int32_t time_up_flag;
};

TEST(Minimax, FivesAndStaticValuesEndTheLineAtOnce) {
  // clang-format off
  const std::vector<AtOnceCase> cases = {
      // The five test comes before the time test: no time left, and still +5 and no flag.
      {"BLACK's five", DrawBoard({"XXXX."}, 5, 10), 9, 10, BLACK, 0, 7, 5, 0},
      {"BLACK's six", DrawBoard({"XXXX.X"}, 5, 10), 9, 10, BLACK, 0, 7, 5, 0},
      {"WHITE's five", DrawBoard({".OOOO"}, 5, 10), 5, 10, WHITE, 0, 7, -5, 0},
      // Four against the border is worth 9 for BLACK, above the +5 of a five.
      {"static value at the depth limit", DrawBoard({"XXX."}, 1, 10), 4, 10, BLACK, 1000, 1, 9, 0},
      {"static value when time is up", DrawBoard({"XXX."}, 1, 10), 4, 10, BLACK, 0, 7, 9, 1},
      {"static value after WHITE's move", DrawBoard({"OOO.", ".X.."}, 1, 10), 4, 10, WHITE, 0, 7, 4 - 9, 1},
  };
  // clang-format on
  for (const AtOnceCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    engine.state.settings.TimeoutTurn = c.timeout_turn;
    engine.state.settings.DepthLimit = c.depth_limit;
    EXPECT_EQ(Minimax(ContextOf(engine), c.x, c.y, c.colour, c.board, 0, -1000, 1000), c.expected);
    EXPECT_EQ(engine.state.counters.MinMaxCount.load(), 1);
    EXPECT_EQ(engine.state.settings.TimeUpFlag.load(), c.time_up_flag);
    EXPECT_EQ(TimeUpMessages(engine), c.time_up_flag);
  }
}

struct TimeCase {
  std::string name;
  int32_t timeout_turn;
  int32_t turn_start_tick;
  uint32_t now;
  bool up;
};

TEST(Minimax, TimeIsUpOnceElapsedExceedsTheTimeoutLessThreeHundred) {
  // clang-format off
  const std::vector<TimeCase> cases = {
      {"no timeout received yet", 0, 0, 0, true},
      {"timeout 300, nothing elapsed", 300, 0, 0, false},
      {"timeout 299, nothing elapsed", 299, 0, 0, true},
      {"700 of 1000 elapsed", 1000, 5000, 5700, false},
      {"701 of 1000 elapsed", 1000, 5000, 5701, true},
      {"700 elapsed across the tick count's wrap", 1000, -256, 444, false},
      {"701 elapsed across the tick count's wrap", 1000, -256, 445, true},
      {"tick count behind the start", 1000, 1000, 900, false},
      // 32-bit arithmetic would turn the limit into about +2^31 and never stop.
      {"hugely negative timeout", std::numeric_limits<int32_t>::min(), 0, 0, true},
  };
  // clang-format on
  // After BLACK's lone stone WHITE has eight replies, each worth 4 - 4 = 0 at the depth limit.
  const Board empty = DrawBoard({});
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    engine.state.settings.TimeoutTurn = c.timeout_turn;
    engine.state.settings.TurnStartTick = c.turn_start_tick;
    engine.state.settings.DepthLimit = 2;
    engine.clock.Set(c.now);
    const int32_t score = Minimax(ContextOf(engine), 10, 10, BLACK, empty, 0, -1000, 1000);
    EXPECT_EQ(score, c.up ? 4 : 0);
    EXPECT_EQ(engine.state.counters.MinMaxCount.load(), c.up ? 1 : 9);
    EXPECT_EQ(engine.state.settings.TimeUpFlag.load(), c.up ? 1 : 0);
  }
}

/// Reads 0 for the first `fresh` tick counts and 10000 from then on: the turn's time runs out mid-search.
class RunningOutClock final : public Clock {
 public:
  explicit RunningOutClock(int32_t fresh) : fresh_(fresh) {}
  uint32_t TickCount() override { return ++reads_ <= fresh_ ? 0 : 10000; }
  void Sleep(int32_t) override {}

 private:
  int32_t fresh_;
  int32_t reads_ = 0;
};

struct ReadingCase {
  std::string name;
  int32_t fresh_readings;
  int64_t nodes;
  int64_t time_up_messages;
};

TEST(Minimax, ReadsTheClockEverySixtyFourNodesAndOpenLoopsVisitTheirRemainingRepliesOnceTimeIsUp) {
  // At depth limit 4 the whole search after BLACK's lone stone takes 139 nodes. The clock is read at the
  // first node and then at the first expanding node once 64 more nodes have passed (node 65, then 129).
  // When a reading finds the time up, that node gives its static value at once, and each open reply
  // above it that is still to come finds the time up too (no reading) and gives its static value.
  // clang-format off
  const std::vector<ReadingCase> cases = {
      {"time up at the second reading", 1, 70, 5},
      {"time up at the third reading", 2, 133, 1},
      {"time never up", 3, 139, 0},
  };
  // clang-format on
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    engine.state.settings.TimeoutTurn = 1000;
    engine.state.settings.DepthLimit = 4;
    RunningOutClock clock(c.fresh_readings);
    const SearchContext context{engine.state.settings, engine.state.counters, engine.state.log, clock};
    Minimax(context, 10, 10, BLACK, DrawBoard({}), 0, -1000, 1000);
    EXPECT_EQ(engine.state.counters.MinMaxCount.load(), c.nodes);
    EXPECT_EQ(TimeUpMessages(engine), c.time_up_messages);
    EXPECT_EQ(engine.state.settings.TimeUpFlag.load(), c.time_up_messages > 0 ? 1 : 0);
  }
}

struct WindowCase {
  std::string name;
  int32_t colour;
  int32_t alpha;
  int32_t beta;
  int32_t expected;
  int32_t calls;
};

TEST(Minimax, FailsHardAndCutsOffWhenTheBoundsMeet) {
  // A lone stone on an empty board: each of its eight replies is worth 0 at depth limit 2.
  // clang-format off
  const std::vector<WindowCase> cases = {
      {"maximising, first child reaches beta exactly", WHITE, -3, 0, 0, 2},
      {"maximising, first child passes beta", WHITE, -3, -1, -1, 2},
      {"maximising, every child below alpha", WHITE, 1, 5, 1, 9},
      {"maximising, children inside the window", WHITE, -3, 1, 0, 9},
      {"minimising, first child falls to alpha exactly", BLACK, 0, 3, 0, 2},
      {"minimising, first child falls below alpha", BLACK, 1, 3, 1, 2},
      {"minimising, every child above beta", BLACK, -5, -2, -2, 9},
      {"minimising, children inside the window", BLACK, -1, 3, 0, 9},
  };
  // clang-format on
  const Board empty = DrawBoard({});
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    engine.state.settings.TimeoutTurn = 1000;
    engine.state.settings.DepthLimit = 2;
    EXPECT_EQ(Minimax(ContextOf(engine), 10, 10, c.colour, empty, 0, c.alpha, c.beta), c.expected);
    EXPECT_EQ(engine.state.counters.MinMaxCount.load(), c.calls);
  }
}

struct LineCase {
  std::string name;
  Board board;
  int32_t x;
  int32_t y;
  int32_t colour;
  int32_t expected;
  int32_t calls;
};

TEST(Minimax, SearchesEveryListedReplyRepeatsIncluded) {
  // After the move the pair's two ends come first, then the lone pair's nine squares from the wider
  // pass, (1, 9) and (1, 11) twice each: 11 replies, 12 calls. Only filling (3, 10) lengthens the lone
  // pair to a three against the border (7 against 6); every other reply leaves the balance at 0.
  // clang-format off
  const std::vector<LineCase> cases = {
      {"BLACK's move, WHITE's replies, lowest kept", DrawBoard({"OO"}, 1, 10), 16, 15, BLACK, -1, 12},
      {"WHITE's move, BLACK's replies, highest kept", DrawBoard({"XX"}, 1, 10), 16, 15, WHITE, 1, 12},
  };
  // clang-format on
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Board board = c.board;
    board.at(15, 15) = c.colour;
    TestEngine engine;
    engine.state.settings.TimeoutTurn = 1000;
    engine.state.settings.DepthLimit = 2;
    EXPECT_EQ(Minimax(ContextOf(engine), c.x, c.y, c.colour, board, 0, -1000, 1000), c.expected);
    EXPECT_EQ(engine.state.counters.MinMaxCount.load(), c.calls);
    EXPECT_EQ(engine.state.counters.DbgGen3Count.load(), 1);
  }
}

TEST(Minimax, ALineWithNoKeySquareLeftReturnsTheBoundItReceived) {
  // clang-format off
  const std::vector<LineCase> cases = {
      // BLACK fills the last square: no reply, so the root keeps its beta.
      {"root move with no reply", FullBoardWithHoles({{9, 10}}), 9, 10, BLACK, 1000, 1},
      // WHITE's only reply fills the board: that maximising node keeps its alpha, -1000, and the root's
      // bounds then meet.
      {"reply with no answer", FullBoardWithHoles({{9, 10}, {10, 10}}), 9, 10, BLACK, -1000, 2},
  };
  // clang-format on
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    engine.state.settings.TimeoutTurn = 1000;
    engine.state.settings.DepthLimit = 7;
    EXPECT_EQ(Minimax(ContextOf(engine), c.x, c.y, c.colour, c.board, 0, -1000, 1000), c.expected);
    EXPECT_EQ(engine.state.counters.MinMaxCount.load(), c.calls);
  }
}

TEST(SearchWorker, WritesTheRootMovesScoreIntoItsTask) {
  TestEngine engine;
  engine.state.settings.TimeoutTurn = 1000;
  engine.state.settings.DepthLimit = 2;
  Board board = DrawBoard({"OO"}, 1, 10);
  board.at(15, 15) = BLACK;
  SearchTask task{16, 15, 77};
  SearchWorker(ContextOf(engine), board, task);
  EXPECT_EQ(task.x, 16);
  EXPECT_EQ(task.y, 15);
  EXPECT_EQ(task.score, -1);
}

}  // namespace
}  // namespace quintet
