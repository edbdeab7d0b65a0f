/*
 * Drives CommandLoop one line at a time through HandleLine and checks what it writes and what it
 * leaves in the engine state: the board, the turn and game times, the level, Strong's table and
 * the worker pool. LoopFixture pairs a TestEngine with a RecordedOutput and a move decision that
 * always answers "7,7". A reply of "7,7" therefore marks a decision the loop asked for, while
 * "10,10" is the loop's own opening move. RunEngine is tested with ScriptedInput feeding the same
 * lines from a reader. IsCommandLine is checked against the loop's own reading of commands inside
 * a BOARD position.
 */
#include "protocol/command_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "strong/strong_think.h"
#include "support/test_support.h"

namespace quintet {
namespace {

using testing::DrawBoard;
using testing::DrawOnto;
using testing::TestEngine;

/// Collects the replies in order.
class RecordedOutput final : public LineOutput {
 public:
  // Each reply is stored as an owned string, so the text stays readable after the loop's buffer is
  // gone.
  void WriteLine(std::string_view text) override { lines.emplace_back(text); }
  // Tests clear this after their setup lines so that only the replies to the lines under test are
  // compared.
  std::vector<std::string> lines;
};

/// Hands out scripted lines, then reports the end of the input.
class ScriptedInput final : public LineInput {
 public:
  // next_ counts the lines handed out so far, which lets a test see where reading stopped.
  explicit ScriptedInput(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  // Once every line has been handed out, this returns nullopt, which RunEngine takes as the end of
  // the input.
  std::optional<std::string> ReadLine() override {
    if (next_ == lines_.size()) return std::nullopt;
    return lines_[next_++];
  }
  // The RunEngine test expects 3 after "START 20", "BEGIN", "END", showing that nothing after END
  // was read.
  size_t LinesRead() const { return next_; }

 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

/// Every cell where the boards differ, one "(x,y) is A, expected B" line each.
std::string BoardDifferences(const Board& actual, const Board& expected) {
  // An empty result means the boards are equal, so EXPECT_EQ against "" prints every differing
  // cell when a check fails.
  std::ostringstream out;
  // Walks the whole kGridSize by kGridSize grid and not only the 20x20 play area, so a stone
  // written outside the play area is compared too.
  for (int32_t x = 0; x < kGridSize; ++x) {
    for (int32_t y = 0; y < kGridSize; ++y) {
      if (actual.at(x, y) != expected.at(x, y)) {
        out << "(" << x << "," << y << ") is " << actual.at(x, y) << ", expected " << expected.at(x, y) << "\n";
      }
    }
  }
  return out.str();
}

/// The loop under test on a fresh engine state, with a move decision that records when it was asked.
struct LoopFixture {
  // The members are declared before loop and so are built first; loop needs engine.state and
  // output to exist when it is constructed.
  TestEngine engine;
  RecordedOutput output;
  int32_t decisions = 0;
  // One entry per decision, so its size also tells how many decisions were asked for.
  std::vector<int32_t> start_ticks_seen;  // TurnStartTick as each decision found it
  // The decision captures this, so a LoopFixture is used only where it was created and is never
  // copied.
  CommandLoop loop{engine.state, output, [this] {
                     ++decisions;
                     start_ticks_seen.push_back(engine.state.settings.TurnStartTick);
                     return std::string("7,7");
                   }};

  // Only for lines that must let the loop go on: HandleLine returns false on END, which Feed would
  // report as a failure naming that line.
  void Feed(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) EXPECT_TRUE(loop.HandleLine(line)) << line;
  }
};

// One table row: the lines, the replies expected to exactly those lines, and the whole board
// expected afterwards.
struct LoopCase {
  const char* name;
  std::vector<std::string> lines;  // fed after START 20
  std::vector<std::string> replies;
  Board board;
};

// The board as a reset leaves it. It differs from Board{}, which the tests use for a board as
// created at start-up, without the border ring.
Board EmptyBoard() { return DrawBoard({}); }

// A protocol square x,y lands on board cell x+1,y+1. For example, TURN 9,10 expects an O at 10,11,
// and a y read from an empty field as 0 lands at 1.
TEST(CommandLoop, MovesAndPositionsReachTheBoard) {
  const std::vector<std::string> kNoReply;
  const std::vector<std::string> kOneMove = {"7,7"};
  // clang-format off
  const LoopCase cases[] = {
      {"TURN places WHITE one cell right and down", {"TURN 9,10"}, kOneMove, DrawBoard({"O"}, 10, 11)},
      {"TURN at the corners", {"TURN 0,0", "TURN 19,19"}, {"7,7", "7,7"}, [] {
         // The corners 0,0 and 19,19 become the board cells 1,1 and 20,20, the first and last
         // cells inside the ring.
         Board b = DrawBoard({"O"}, 1, 1);
         DrawOnto(b, {"O"}, 20, 20);
         return b;
       }()},
      {"TURN with a blank after the comma reads y from an empty field", {"TURN 9, 10"}, kOneMove, DrawBoard({"O"}, 10, 1)},
      {"TURN with two blanks has an empty move text", {"TURN  9,10"}, kOneMove, DrawBoard({"O"}, 1, 1)},
      {"TURN with letters plays protocol square 0,0", {"TURN a,b"}, kOneMove, DrawBoard({"O"}, 1, 1)},
      {"TURN in hexadecimal", {"TURN $a,%11"}, kOneMove, DrawBoard({"O"}, 11, 4)},
      {"TURN overwrites a stone", {"BEGIN", "TURN 10,10"}, {"10,10", "7,7"}, DrawBoard({"O"}, 11, 11)},
      {"BEGIN plays the opening move", {"BEGIN"}, {"10,10"}, DrawBoard({"X"}, 11, 11)},
      {"BEGIN is recognised by its prefix", {"BEGINNING"}, {"10,10"}, DrawBoard({"X"}, 11, 11)},
      {"stone entries between BOARD and DONE",
       {"BOARD", "10,10,1", "10,11,2", "5,5,3", "DONE"},
       kOneMove,
       DrawBoard({"X", "O"}, 11, 11)},
      {"BOARD does not clear the stones already there",
       {"TURN 0,0", "BOARD", "1,1,1", "DONE"},
       {"7,7", "7,7"},
       DrawBoard({"O.", ".X"})},
      {"a stone entry overwrites a stone", {"TURN 4,4", "BOARD", "4,4,1", "DONE"}, {"7,7", "7,7"}, DrawBoard({"X"}, 5, 5)},
      {"a command between BOARD and DONE leaves stone-entry mode on",
       {"BOARD", "TURN 3,3", "4,4,2", "DONE"},
       {"7,7", "7,7"},
       DrawBoard({"O.", ".O"}, 4, 4)},
      {"stone entries with who other than 1 and 2, or too few fields, change nothing",
       {"BOARD", "1,1,0", "1,1,-1", "1,1,3", "1,1", "1", "", "PLAY 1,1", "end", "DONE"},
       kOneMove,
       EmptyBoard()},
      {"a stone entry reads only its first three fields", {"BOARD", "2,3,1,extra", "DONE"}, kOneMove, DrawBoard({"X"}, 3, 4)},
      {"after DONE lines are no stone entries any more", {"BOARD", "DONE", "5,5,1"}, kOneMove, EmptyBoard()},
      {"lines that are no command change nothing",
       {"start 20", "begin", "turn 5,5", "about", "restart", "takeback 3,3", "ABOUTS", "RESTARTING", "PLAY 3,3", "", "STA",
        "5,5,1", "INFO max_memory 0", "INFO rule 0", "INFO timeout_match 100000"},
       kNoReply,
       EmptyBoard()},
  };
  // clang-format on
  for (const LoopCase& c : cases) {
    // Each case starts from START 20, whose OK is cleared so that replies only lists the answers
    // to the case's own lines.
    SCOPED_TRACE(c.name);
    // A fresh fixture per case keeps the stones and the board mode of one case out of the next.
    LoopFixture f;
    f.Feed({"START 20"});
    f.output.lines.clear();
    f.Feed(c.lines);
    EXPECT_EQ(f.output.lines, c.replies);
    EXPECT_EQ(BoardDifferences(f.engine.state.board, c.board), "");
  }
}

// Each square is out of range, overflows 32 bits or overflows any integer; it is sent as a TURN
// and as stone entries with who 1 and 2.
TEST(CommandLoop, CoordinatesOutsideTheBoardWriteNothingButTurnIsStillAnswered) {
  const char* const moves[] = {"20,5",
                               "5,20",
                               "-1,5",
                               "5,-1",
                               "25,25",
                               "26,0",
                               "21,21",
                               "2147483647,0",
                               "0,2147483647",
                               "-2147483648,3",
                               "99999999999999999999999999999999999999,1",
                               "$FFFFFFFF,1"};
  // None of these may write a stone anywhere, the border ring included, yet TURN and DONE still
  // ask for a decision.
  for (const char* move : moves) {
    SCOPED_TRACE(move);
    LoopFixture f;
    f.Feed(
        {"START 20", std::string("TURN ") + move, "BOARD", std::string(move) + ",1", std::string(move) + ",2", "DONE"});
    // The replies are START's OK, then one 7,7 for the TURN and one for the DONE.
    EXPECT_EQ(f.output.lines, (std::vector<std::string>{"OK", "7,7", "7,7"}));
    EXPECT_EQ(BoardDifferences(f.engine.state.board, EmptyBoard()), "");
  }
}

// The board starts as Board{}, so it only compares equal to EmptyBoard() after a reset; the error
// replies still expect that reset.
TEST(CommandLoop, StartAcceptsOnlyTheTwentyBoardAndResetsEitherWay) {
  struct StartCase {
    const char* line;
    const char* reply;
  };
  // clang-format off
  const StartCase cases[] = {
      {"START 20", "OK"},
      {"START", "OK"},
      {"START ", "OK"},
      {"START  20", "OK"},  // the size field is empty
      {"START 20x", "OK"},
      {"START $14", "OK"},
      {"STARTLING", "OK"},
      {"START 15", "ERROR unsupported board size, only 20x20"},
      {"START 19", "ERROR unsupported board size, only 20x20"},
      {"START 0", "ERROR unsupported board size, only 20x20"},
      {"START abc", "ERROR unsupported board size, only 20x20"},
      {"START -20", "ERROR unsupported board size, only 20x20"},
      {"START 4294967316", "OK"},  // its low 32 bits are 20
  };
  // clang-format on
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.line);
    LoopFixture f;
    // Board{} has no border ring, so a reset shows as the ring appearing.
    f.engine.state.board = Board{};
    f.Feed({c.line});
    EXPECT_EQ(f.output.lines, (std::vector<std::string>{c.reply}));
    EXPECT_EQ(BoardDifferences(f.engine.state.board, EmptyBoard()), "");
  }
}

// A game with stones, a turn time and a raised TimeUpFlag goes before the new game, so the test
// can check what the reset clears and what it keeps.
TEST(CommandLoop, StartAndRestartEmptyThePlayAreaAndKeepSettingsAndTheTimeUpFlag) {
  for (const char* new_game : {"START 20", "RESTART"}) {
    SCOPED_TRACE(new_game);
    LoopFixture f;
    f.Feed({"START 20", "INFO timeout_turn 900", "BEGIN", "TURN 0,0", "BOARD", "19,19,2", "DONE"});
    // The flag is set by hand after the lines, so only the new-game line could clear it.
    f.engine.state.settings.TimeUpFlag = 1;
    f.engine.state.board.at(24, 24) = WHITE;  // outside the ring: no reset touches it
    f.Feed({new_game});
    Board expected = EmptyBoard();
    expected.at(24, 24) = WHITE;
    // Only the cell at 24,24 may survive; every stone placed in the play area must be gone.
    EXPECT_EQ(BoardDifferences(f.engine.state.board, expected), "");
    EXPECT_EQ(f.output.lines.back(), "OK");
    EXPECT_EQ(f.engine.state.settings.TimeoutTurn, 900);
    EXPECT_EQ(f.engine.state.settings.TimeUpFlag.load(), 1);
  }
}

// Each case checks, at the moment each of the two replies is written, whether the table is
// allocated and how often the launcher has started.
TEST(CommandLoop, StartAndRestartTakeTheTableAndStartThePoolBeforeTheyAnswerAndOnlyForThePrunedSearch) {
  // The table's memory and the pool's threads must be in place before the manager's clock runs, not paid for
  // in the first move; the threads are started once and kept.
  struct PrepareCase {
    // kNodeExact cases expect no table and no starts at either reply.
    SearchMode mode;
    const char* first_line;
    bool prepared;
    bool strong = false;  // Strong keeps a table of its own: the levels' is not taken, the pool is started
  };
  const PrepareCase cases[] = {
      {SearchMode::kPruned, "START 20", true},    {SearchMode::kPruned, "RESTART", true},
      {SearchMode::kPruned, "START 15", true},    {SearchMode::kNodeExact, "START 20", false},
      {SearchMode::kNodeExact, "RESTART", false}, {SearchMode::kPruned, "START 20", true, true},
  };
  for (const PrepareCase& c : cases) {
    // START 15 is in the table as a pruned case that still prepares, although START answers it
    // with an error.
    SCOPED_TRACE(c.first_line);
    testing::FakeClock clock;
    testing::ScriptedRandom random;
    testing::CountingLauncher launcher;
    // A table size is passed here, and the check below asserts that nothing is allocated before
    // the first line.
    EngineState state(clock, random, launcher, testing::kTestTableBytes, 3);
    state.search_settings.search_mode = c.mode;
    state.search_settings.strong = c.strong;
    struct Seen {
      bool allocated;
      int32_t starts;
      bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen_at_reply;
    // Snapshots the state inside WriteLine, so what it records is the state at the instant of each
    // reply, before the loop carries on.
    class PrepareWatch final : public LineOutput {
     public:
      PrepareWatch(const EngineState& state, const testing::CountingLauncher& launcher, std::vector<Seen>& seen)
          : state_(state), launcher_(launcher), seen_(seen) {}
      // Records the table's Allocated() and the launcher's start count at this reply.
      void WriteLine(std::string_view) override { seen_.push_back({state_.table.Allocated(), launcher_.starts}); }

     private:
      const EngineState& state_;
      const testing::CountingLauncher& launcher_;
      std::vector<Seen>& seen_;
    } output(state, launcher, seen_at_reply);
    CommandLoop loop(state, output, [] { return std::string("7,7"); });
    // The table must start unallocated, so an allocation seen at the first reply was made by
    // handling the first line.
    ASSERT_FALSE(state.table.Allocated());
    EXPECT_TRUE(loop.HandleLine(c.first_line));
    EXPECT_TRUE(loop.HandleLine("RESTART"));
    // Worked for the Strong case: prepared is {false, 2}, with the pool started but the levels'
    // table left alone. The count is already 2 at the first reply and still 2 at the RESTART
    // reply, so RESTART starts nothing more.
    const Seen prepared{c.prepared && !c.strong, c.prepared ? 2 : 0};
    EXPECT_EQ(seen_at_reply, (std::vector<Seen>{prepared, prepared}));
  }
}

// With Board{} and no START, a game command resets the board before acting. The "only once" case
// expects O at 4,4, X at 5,5 and O at 6,6, so the later lines do not reset again.
TEST(CommandLoop, GameCommandsBeforeTheFirstStartResetTheBoardFirst) {
  // clang-format off
  const LoopCase cases[] = {
      {"BEGIN", {"BEGIN"}, {"10,10"}, DrawBoard({"X"}, 11, 11)},
      {"TURN", {"TURN 0,19"}, {"7,7"}, DrawBoard({"O"}, 1, 20)},
      {"BOARD", {"BOARD"}, {}, EmptyBoard()},
      {"DONE", {"DONE"}, {"7,7"}, EmptyBoard()},
      {"START afterwards resets again", {"TURN 3,3", "START 20"}, {"7,7", "OK"}, EmptyBoard()},
      {"only once", {"TURN 3,3", "BOARD", "4,4,1", "DONE", "TURN 5,5"}, {"7,7", "7,7", "7,7"}, DrawBoard({"O..", ".X.", "..O"}, 4, 4)},
  };
  // clang-format on
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoopFixture f;
    // Without a START, only the game command itself can have produced the border ring that the
    // expected boards have.
    f.engine.state.board = Board{};  // as created at start-up: no border ring
    f.Feed(c.lines);
    EXPECT_EQ(f.output.lines, c.replies);
    EXPECT_EQ(BoardDifferences(f.engine.state.board, c.board), "");
  }
}

// INFO, unknown words, a stone entry outside BOARD and an empty line leave the board exactly as
// Board{}, with no ring, and write nothing.
TEST(CommandLoop, LinesThatAreNoGameCommandLeaveTheBoardUnresetBeforeStart) {
  LoopFixture f;
  f.engine.state.board = Board{};
  f.Feed({"INFO timeout_turn 5000", "PLAY 5,5", "5,5,1", ""});
  EXPECT_EQ(BoardDifferences(f.engine.state.board, Board{}), "");
  EXPECT_TRUE(f.output.lines.empty());
}

// Values are read up to the first blank, so "5000 ms" and "3 plies" are accepted. timeout_turn
// also takes $ hexadecimal, while max_depth refuses "$5", "5x", 0, 16 and negatives and keeps 9.
TEST(CommandLoop, InfoSetsOnlyTheTurnTimeTheGameTimeAndTheLevel) {
  struct InfoCase {
    const char* line;
    int32_t timeout;
    int32_t depth;
    // nullopt means no game time is known, which is also what timeout_match 0 leaves.
    std::optional<int64_t> game_left = std::nullopt;  // what the game's time left reads afterwards
  };
  // Before each line the turn time is 777, the level 9, and nothing is known of the game's time: a value that
  // is no level leaves the level so.
  // clang-format off
  const InfoCase cases[] = {
      {"INFO timeout_turn 5000", 5000, 9},
      {"INFO timeout_turn $10", 16, 9},
      {"INFO timeout_turn -3", -3, 9},
      {"INFO timeout_turn", 0, 9},
      {"INFO timeout_turn  5000", 0, 9},  // the value is read from an empty field
      {"INFO timeout_turn 5000 ms", 5000, 9},
      {"INFO timeout_match 5000", 777, 9, 5000},
      {"INFO timeout_match 0", 777, 9},  // no limit
      {"INFO timeout_match $10", 777, 9, 16},
      {"INFO time_left 1200", 777, 9, 1200},
      {"INFO time_left -3", 777, 9, -3},
      {"INFO time_left", 777, 9, 0},
      {"INFO Time_left 1200", 777, 9},
      {"INFO max_memory 83886080", 777, 9},
      {"INFO rule 0", 777, 9},  // any other rule gets a MESSAGE (manager_replies_test.cpp)
      {"INFO  timeout_turn 5000", 777, 9},
      {"INFO timeout_turnX 5000", 777, 9},
      {"INFO Timeout_turn 5000", 777, 9},
      {"INFO", 777, 9},
      {"INFO max_depth 3", 777, 3},
      {"INFO max_depth 1", 777, 1},
      {"INFO max_depth 15", 777, 15},
      {"INFO max_depth 4", 777, 3},  // even: the odd number below
      {"INFO max_depth 3 plies", 777, 3},
      {"INFO max_depth 0", 777, 9},
      {"INFO max_depth 16", 777, 9},
      {"INFO max_depth -5", 777, 9},
      {"INFO max_depth $5", 777, 9},
      {"INFO max_depth 5x", 777, 9},
      {"INFO max_depth  5", 777, 9},
      {"INFO max_depth", 777, 9},
      {"INFO MAX_DEPTH 5", 777, 9},
  };
  // clang-format on
  for (const InfoCase& c : cases) {
    SCOPED_TRACE(c.line);
    LoopFixture f;
    // The values are set directly before the line, so each expected value can be told apart from
    // any default.
    f.engine.state.settings.TimeoutTurn = 777;
    f.engine.state.search_settings.max_depth = 9;
    f.Feed({c.line});
    EXPECT_EQ(f.engine.state.settings.TimeoutTurn, c.timeout);
    EXPECT_EQ(f.engine.state.search_settings.max_depth, c.depth);
    EXPECT_EQ(f.engine.state.settings.GameTimeLeft(), c.game_left);
    EXPECT_TRUE(f.output.lines.empty());
    // No INFO line may reply or ask for a decision.
    EXPECT_EQ(f.decisions, 0);
  }
}

// strong changes only on "1" and "0". max_memory takes values up to 999999999999999999 and 0
// clears the limit, while 10^18, -1, "64MB" and a missing value keep the limit set before.
TEST(CommandLoop, InfoChoosesStrongOrALevelAndKeepsTheManagersMemory) {
  struct ChoiceCase {
    std::vector<std::string> lines;
    bool strong;
    int32_t depth;
    size_t memory;  // memory_limit_bytes afterwards
  };
  // Before the lines the level is 9, Strong is not chosen and there is no memory limit.
  const ChoiceCase cases[] = {
      {{"INFO strong 1"}, true, 9, 0},
      {{"INFO strong 1", "INFO strong 0"}, false, 9, 0},  // back to the level chosen before
      {{"INFO strong 1", "INFO max_depth 3"}, false, 3, 0},
      {{"INFO max_depth 3", "INFO strong 1"}, true, 3, 0},
      {{"INFO strong 1", "INFO max_depth 0"}, true, 9, 0},  // no level: nothing changes
      {{"INFO strong 2"}, false, 9, 0},
      {{"INFO strong 1", "INFO strong"}, true, 9, 0},
      {{"INFO strong yes"}, false, 9, 0},
      {{"INFO strong 1", "START 20", "RESTART"}, true, 9, 0},
      {{"INFO max_memory 367001600"}, false, 9, 367001600},
      {{"INFO max_memory 367001600", "INFO max_memory 0"}, false, 9, 0},
      {{"INFO max_memory 999999999999999999"}, false, 9, size_t{999999999999999999}},
      {{"INFO max_memory 67108864", "INFO max_memory -1"}, false, 9, 67108864},
      {{"INFO max_memory 67108864", "INFO max_memory 64MB"}, false, 9, 67108864},
      {{"INFO max_memory 67108864", "INFO max_memory 1000000000000000000"}, false, 9, 67108864},
      {{"INFO max_memory 67108864", "INFO max_memory"}, false, 9, 67108864},
  };
  // The trace names the last line because that is the line deciding each case.
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.lines.back());
    LoopFixture f;
    f.engine.state.search_settings.max_depth = 9;
    f.Feed(c.lines);
    EXPECT_EQ(f.engine.state.search_settings.strong, c.strong);
    EXPECT_EQ(f.engine.state.search_settings.max_depth, c.depth);
    EXPECT_EQ(f.engine.state.memory_limit_bytes, c.memory);
    EXPECT_EQ(f.decisions, 0);
  }
}

// Strong's table is expected whenever Strong is chosen and START has come, in either order, and it
// follows a later max_memory change.
TEST(CommandLoop, StrongsTableIsTakenBeforeTheGameAtTheManagersMemory) {
  // Taken at START (or at INFO strong 1 once a game has begun), and again when a new limit comes after it:
  // never inside a turn, always at the size the last limit allows.
  struct TableCase {
    std::vector<std::string> lines;
    // The size is taken from StrongTableBytes with the same limit, so the expectation moves with
    // that function.
    std::optional<size_t> bytes;  // Strong's table afterwards; none: not taken
  };
  // The levels' table is never taken while Strong is chosen at START, so Strong's share is of the whole limit.
  const TableCase cases[] = {
      {{"INFO strong 1"}, std::nullopt},
      {{"INFO strong 1", "START 20"}, StrongTableBytes(0, 0)},
      {{"START 20", "INFO strong 1"}, StrongTableBytes(0, 0)},
      {{"START 20"}, std::nullopt},
      {{"INFO strong 1", "INFO max_memory 67108864", "START 20"}, StrongTableBytes(67108864, 0)},
      {{"INFO strong 1", "START 20", "INFO max_memory 67108864"}, StrongTableBytes(67108864, 0)},
      {{"INFO strong 1", "START 20", "INFO max_memory 67108864", "INFO max_memory 0"}, StrongTableBytes(0, 0)},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.lines.back());
    LoopFixture f;
    f.Feed(c.lines);
    // state.strong is non-null exactly when a table is expected, so it stays null before START and
    // without Strong.
    ASSERT_EQ(f.engine.state.strong != nullptr, c.bytes.has_value());
    if (c.bytes) {
      const size_t bytes = StrongStateOf(f.engine.state).table.bytes();
      // These two checks accept any size above half the expected bytes and up to the expected
      // bytes.
      EXPECT_LE(bytes, *c.bytes);
      EXPECT_GT(bytes * 2, *c.bytes);
    }
  }
}

// A win is planted in Strong's state after START. Lines that give a new position (START, RESTART,
// BOARD, TAKEBACK) drop it, and the others keep it.
TEST(CommandLoop, APositionGivenAnewDropsTheWinStrongWasPlayingOut) {
  struct DropCase {
    const char* line;
    bool kept;
  };
  const DropCase cases[] = {
      {"START 20", false},
      {"RESTART", false},
      {"BOARD", false},
      {"TAKEBACK 3,3", false},
      {"INFO strong 1", true},
      {"ABOUT", true},
      {"INFO timeout_turn 900", true},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.line);
    LoopFixture f;
    f.Feed({"START 20"});
    // The planted win holds the current board and three squares; only its presence is checked
    // afterwards.
    StrongStateOf(f.engine.state).kept_win = KeptWin{f.engine.state.board, {{4, 4}, {5, 5}, {6, 6}}};
    f.Feed({c.line});
    EXPECT_EQ(StrongStateOf(f.engine.state).kept_win.has_value(), c.kept);
  }
}

// Each decision advances the clock by 700 ms. With a match time of 10000, TURN and DONE leave
// 10000-700-700 = 8600, and a time_left of 4000 followed by one turn leaves 3300.
TEST(CommandLoop, EachTurnsTimeComesOffTheGameTimeAndANewGameStartsItAgain) {
  struct GameTimeCase {
    const char* name;
    std::vector<std::string> lines;  // each move decision takes 700 ms
    std::optional<int64_t> game_left;
  };
  const GameTimeCase cases[] = {
      {"two turns of the game time", {"INFO timeout_match 10000", "TURN 1,1", "BOARD", "DONE"}, 8600},
      {"the time left sent, then a turn", {"INFO timeout_match 10000", "INFO time_left 5000", "TURN 1,1"}, 4300},
      {"the time left comes again before each turn",
       {"INFO time_left 5000", "TURN 1,1", "INFO time_left 4000", "TURN 2,2"},
       3300},
      {"START begins a new game", {"INFO timeout_match 10000", "INFO time_left 500", "TURN 1,1", "START 20"}, 10000},
      {"RESTART too", {"INFO timeout_match 10000", "TURN 1,1", "RESTART"}, 10000},
      {"the opening move is not counted", {"INFO timeout_match 10000", "BEGIN"}, 10000},
  };
  for (const GameTimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    RecordedOutput output;
    CommandLoop loop{engine.state, output, [&engine] {
                       engine.clock.Advance(700);
                       return std::string("7,7");
                     }};
    // The turn time is set to 5000 before every case, and the test checks that the game-time lines
    // leave it at 5000.
    for (const std::string& line : std::vector<std::string>{"START 20", "INFO timeout_turn 5000"})
      loop.HandleLine(line);
    // The return values are ignored, since none of these lines is END.
    for (const std::string& line : c.lines) loop.HandleLine(line);
    EXPECT_EQ(engine.state.settings.GameTimeLeft(), c.game_left);
    EXPECT_EQ(engine.state.settings.TimeoutTurn, 5000);
  }
}

// 0xFFFFFFF0 is 2^32-16, so the 32-bit signed start tick reads -16, while the seed keeps the full
// unsigned value.
TEST(CommandLoop, TurnNotesTheStartTickAndReseedsBeforeDeciding) {
  LoopFixture f;
  f.Feed({"START 20"});
  f.engine.clock.Set(5000);
  f.Feed({"TURN 1,1"});
  f.engine.clock.Set(0xFFFFFFF0u);  // the tick count wraps; the setting keeps its 32 bits
  f.Feed({"TURN 2,2"});
  EXPECT_EQ(f.start_ticks_seen, (std::vector<int32_t>{5000, -16}));
  EXPECT_EQ(f.engine.random.seeds, (std::vector<uint32_t>{5000, 0xFFFFFFF0u}));
  // A TURN is expected never to sleep; only BEGIN's pause shows up in Sleeps.
  EXPECT_TRUE(f.engine.clock.Sleeps().empty());
}

// DONE records the start tick the decision sees, but unlike TURN it leaves the random generator
// unseeded.
TEST(CommandLoop, DoneNotesTheStartTickWithoutReseeding) {
  LoopFixture f;
  f.Feed({"START 20", "BOARD", "3,3,1"});
  f.engine.clock.Set(1234);
  f.Feed({"DONE"});
  EXPECT_EQ(f.start_ticks_seen, (std::vector<int32_t>{1234}));
  EXPECT_EQ(f.engine.state.settings.TurnStartTick, 1234);
  EXPECT_TRUE(f.engine.random.seeds.empty());
}

// The opening move is the loop's own 10,10, so BEGIN asks for no decision, sets no start tick and
// seeds nothing. Its only pause is 100 ms.
TEST(CommandLoop, BeginPausesAHundredMillisecondsAndAsksNoDecision) {
  LoopFixture f;
  f.Feed({"START 20", "BEGIN"});
  EXPECT_EQ(f.engine.clock.Sleeps(), (std::vector<int32_t>{100}));
  EXPECT_EQ(f.decisions, 0);
  EXPECT_TRUE(f.engine.random.seeds.empty());
  EXPECT_EQ(f.engine.state.settings.TurnStartTick, 0);
}

/// A clock that moves one millisecond on every reading.
class TickingClock final : public Clock {
 public:
  // Returns the current reading and then advances it, so two readings in a row differ by one.
  uint32_t TickCount() override { return now_++; }
  void Sleep(int32_t) override {}

 private:
  // Starts at 100, so the first reading is 100 and the second is 101.
  uint32_t now_ = 100;
};

// The start tick of 100 and the seed of 101 show that TURN takes the start tick from one reading
// and the seed from the next.
TEST(CommandLoop, TurnSeedsWithASecondReadingOfTheClock) {
  TickingClock clock;
  testing::ScriptedRandom random;
  InlineLauncher workers;
  EngineState state(clock, random, workers);
  RecordedOutput output;
  CommandLoop loop(state, output, [] { return std::string("0,0"); });
  loop.HandleLine("START 20");
  loop.HandleLine("TURN 5,5");
  EXPECT_EQ(state.settings.TurnStartTick, 100);
  EXPECT_EQ(random.seeds, (std::vector<uint32_t>{101}));
}

// END must be the whole first field, ended by a blank or the end of the line. A tab does not end
// the field, and case matters. END writes nothing, so only START's OK appears.
TEST(CommandLoop, EndIsTheWholeFirstFieldAndCaseSensitive) {
  struct EndCase {
    const char* line;
    bool ends;
  };
  // clang-format off
  const EndCase cases[] = {
      {"END", true}, {"END now", true}, {"END ", true}, {"ENDGAME", false}, {"end", false}, {" END", false}, {"END\t", false},
  };
  // clang-format on
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.line);
    LoopFixture f;
    f.Feed({"START 20"});
    EXPECT_EQ(f.loop.HandleLine(c.line), !c.ends);
    EXPECT_EQ(f.output.lines, (std::vector<std::string>{"OK"}));
  }
}

// END is taken as a command even while stone entries are being read.
TEST(CommandLoop, EndInBoardModeEndsToo) {
  LoopFixture f;
  f.Feed({"START 20", "BOARD", "1,1,1"});
  EXPECT_FALSE(f.loop.HandleLine("END"));
}

// RunEngine seeds once from the clock at start-up (4242) and returns 0 after END. The log gives
// the opening as 11,11, one more on each axis than the reply's 10,10, matching the board offset
// the other tests show.
TEST(RunEngine, SeedsLogsAndStopsAtEndWithoutReadingFurther) {
  TestEngine engine;
  engine.clock.Set(4242);
  RecordedOutput output;
  ScriptedInput input({"START 20", "BEGIN", "END", "START 20", "TURN 1,1"});
  EXPECT_EQ(RunEngine(engine.state, input, output, [] { return std::string("1,1"); }), 0);
  EXPECT_EQ(output.lines, (std::vector<std::string>{"OK", "10,10"}));
  // The loop stopped right after END, with the two lines that follow it left unread.
  EXPECT_EQ(input.LinesRead(), 3u);
  EXPECT_EQ(engine.random.seeds, (std::vector<uint32_t>{4242}));
  // The opening move is the loop's own decision, and the log says so.
  EXPECT_EQ(engine.log.Messages(), (std::vector<std::string>{"started", "Opening: 11,11", "bye"}));
}

// Running out of input returns 0 like END. Neither INFO, an unknown line nor an unfinished BOARD
// writes a reply, and the log holds only its start and end lines.
TEST(RunEngine, EndOfInputEndsCleanlyAndNothingIsWrittenUnasked) {
  struct InputCase {
    std::vector<std::string> lines;
    std::vector<std::string> replies;
  };
  // clang-format off
  const InputCase cases[] = {
      {{}, {}},
      {{"INFO timeout_turn 1000", "PLAY 3,3", "BOARD", "3,3,1"}, {}},
      {{"START 20", "TURN 9,9"}, {"OK", "3,3"}},
  };
  // clang-format on
  for (const InputCase& c : cases) {
    TestEngine engine;
    RecordedOutput output;
    ScriptedInput input(c.lines);
    EXPECT_EQ(RunEngine(engine.state, input, output, [] { return std::string("3,3"); }), 0);
    EXPECT_EQ(output.lines, c.replies);
    EXPECT_EQ(engine.log.Messages(), (std::vector<std::string>{"started", "bye"}));
  }
}

// START is matched by its prefix, as "STARTLING" shows, while ABOUT, END and TAKEBACK need the
// exact word; "ABOUTS", "ENDGAME" and "TAKEBACK3,3" are not commands.
TEST(IsCommandLine, TellsCommandsFromStoneEntriesAsTheLoopDoes) {
  struct CommandCase {
    const char* line;
    bool command;
  };
  // clang-format off
  const CommandCase cases[] = {
      {"START 20", true}, {"STARTLING", true}, {"BEGIN", true}, {"TURN 9,9", true}, {"INFO x", true},
      {"BOARD", true}, {"DONE", true}, {"END", true}, {"END now", true}, {"ABOUT", true}, {"RESTART", true},
      {"TAKEBACK 3,3", true}, {"TAKEBACK", true},
      {"ENDGAME", false}, {"end", false}, {" END", false}, {"start 20", false}, {"STA", false},
      {"ABOU", false}, {"ABOUTS", false}, {"REST", false}, {"TAKE 3,3", false}, {"TAKEBACK3,3", false}, {"about", false},
      {"9,9,1", false}, {"", false},
  };
  // clang-format on
  for (const CommandCase& c : cases) EXPECT_EQ(IsCommandLine(c.line), c.command) << c.line;
}

// Every command the loop knows is taken as that command inside a position too, never as a stone entry,
// and IsCommandLine says so; a stone entry is neither.
TEST(CommandLoop, EveryCommandInsideBoardModeIsTheCommandIsCommandLineNames) {
  // Each case is sent inside a BOARD position that already holds an opponent stone at protocol
  // 2,2.
  struct CommandCase {
    const char* line;
    std::vector<std::string> replies;
    bool goes_on;
    // The fixture's turn time reads 0 unless the case sets it, as only the INFO case does.
    int32_t timeout_turn = 0;  // afterwards
  };
  const std::string about =
      "name=\"Quintet\", version=\"" QUINTET_VERSION "\", author=\"Quintet developers\", country=\"-\"";
  // clang-format off
  const CommandCase cases[] = {
      {"START 20", {"OK"}, true},
      {"BEGIN", {"10,10"}, true},
      {"TURN 2,2", {"7,7"}, true},
      {"INFO timeout_turn 5", {}, true, 5},
      {"BOARD", {}, true},
      {"DONE", {"7,7"}, true},
      {"END", {}, false},
      {"ABOUT", {about}, true},
      {"RESTART", {"OK"}, true},
      {"TAKEBACK 2,2", {"OK"}, true},
  };
  // clang-format on
  for (const std::string_view name : CommandNames()) {
    // Checks that every name CommandNames lists has a case whose line starts with it, so a command
    // added to the loop fails here until it gets a case.
    bool covered = false;
    for (const CommandCase& c : cases) covered = covered || std::string_view(c.line).starts_with(name);
    EXPECT_TRUE(covered) << "no case for the command " << name;
  }
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.line);
    LoopFixture f;
    // The loop is still in stone-entry mode when the case's line arrives, so the line must be
    // taken as the command it names.
    f.Feed({"START 20", "BOARD", "2,2,2"});
    f.output.lines.clear();
    EXPECT_EQ(f.loop.HandleLine(c.line), c.goes_on);
    EXPECT_EQ(f.output.lines, c.replies);
    // Only the INFO case may change the turn time.
    EXPECT_EQ(f.engine.state.settings.TimeoutTurn, c.timeout_turn);
    EXPECT_TRUE(IsCommandLine(c.line));
  }
  // A stone entry is not a command line, and the loop places it: who 2 puts an O on board cell
  // 3,3.
  LoopFixture f;
  f.Feed({"START 20", "BOARD", "2,2,2"});
  EXPECT_FALSE(IsCommandLine("2,2,2"));
  EXPECT_EQ(BoardDifferences(f.engine.state.board, DrawBoard({"O"}, 3, 3)), "");
}

}  // namespace
}  // namespace quintet
