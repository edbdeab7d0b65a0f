// The replies that managers wait for besides moves (ABOUT, RESTART, TAKEBACK, a refused START), checked
// on the command loop with the real move decision and on the built engine over pipes.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"
#include "decision/think.h"
#include "engine_command.h"
#include "platform/child_process.h"
#include "protocol/command_loop.h"
#include "protocol/move_reply.h"
#include "search/search_driver.h"
#include "support/test_support.h"

namespace quintet::testing {
namespace {

// Stands for a move reply "x,y" that the search chooses; the cases never depend on which.
const std::string kAnyMove = "<move>";
const std::string kAbout =
    "name=\"Quintet\", version=\"" QUINTET_VERSION "\", author=\"Quintet developers\", country=\"-\"";
const std::string kOffBoard = "ERROR TAKEBACK square outside the board";
const std::string kUnreadable = "ERROR TAKEBACK needs a square x,y";
const std::string kFreestyleOnly =
    "MESSAGE Quintet plays freestyle only (five or more in a row wins) and goes on by freestyle rules";

struct ReplyCase {
  const char* name;
  std::vector<std::string> lines;  // sent to a freshly started engine
  std::vector<std::string> replies;
  Board board;  // afterwards; checked in-process only
};

Board EmptyBoard() { return DrawBoard({}); }

// An empty board after BOARD and DONE is answered 10,10, so "BOARD", "DONE" shows that the stones are gone.
const ReplyCase kCases[] = {
    {"ABOUT names the engine and its version", {"ABOUT"}, {kAbout}, Board{}},
    {"RESTART in mid-game empties the board",
     {"START 20", "BEGIN", "TURN 9,9", "RESTART", "BOARD", "DONE"},
     {"OK", "10,10", kAnyMove, "OK", "10,10"},
     DrawBoard({"X"}, 11, 11)},
    {"RESTART before the first START answers as START does", {"RESTART"}, {"OK"}, EmptyBoard()},
    {"TAKEBACK of a stone empties its square",
     {"START 20", "BEGIN", "TAKEBACK 10,10", "BOARD", "DONE"},
     {"OK", "10,10", "OK", "10,10"},
     DrawBoard({"X"}, 11, 11)},
    {"TAKEBACK inside a position", {"START 20", "BOARD", "4,5,2", "TAKEBACK 4,5"}, {"OK", "OK"}, EmptyBoard()},
    {"TAKEBACK of an empty square changes nothing", {"START 20", "TAKEBACK 3,3"}, {"OK", "OK"}, EmptyBoard()},
    {"TAKEBACK off the board or unreadable changes nothing",
     {"START 20", "BEGIN", "TAKEBACK 20,10", "TAKEBACK 10,-1", "TAKEBACK 10", "TAKEBACK a,b", "TAKEBACK 10, 10",
      "TAKEBACK"},
     {"OK", "10,10", kOffBoard, kOffBoard, kUnreadable, kUnreadable, kUnreadable, kUnreadable},
     DrawBoard({"X"}, 11, 11)},
    // The rule comes among the INFO lines that c-gomoku-cli sends after START: 0 freestyle, 1 exactly five,
    // 2 a continuous game, 4 renju. Freestyle is taken in silence; any other rule is answered at once, and the
    // game goes on.
    {"INFO rule 0, freestyle, gets no reply",
     {"START 20", "INFO timeout_turn 1000", "INFO game_type 1", "INFO rule 0", "BEGIN"},
     {"OK", "10,10"},
     DrawBoard({"X"}, 11, 11)},
    {"INFO rule 1 among c-gomoku-cli's lines is answered before the first move",
     {"START 20", "INFO timeout_turn 1000", "INFO timeout_match 0", "INFO max_memory 350000000", "INFO game_type 1",
      "INFO rule 1", "INFO time_left 2147483647", "BEGIN"},
     {"OK", kFreestyleOnly, "10,10"},
     DrawBoard({"X"}, 11, 11)},
    {"INFO rule 2 and 4 are each answered",
     {"START 20", "INFO rule 2", "BEGIN", "INFO rule 4"},
     {"OK", kFreestyleOnly, "10,10", kFreestyleOnly},
     DrawBoard({"X"}, 11, 11)},
    {"a refused START names the size it plays",
     {"START 15"},
     {"ERROR unsupported board size, only 20x20"},
     EmptyBoard()},
};

/// The replies, listed, when they differ from the case's (where kAnyMove matches any move); else empty.
std::string ReplyMismatch(const std::vector<std::string>& replies, const std::vector<std::string>& expected) {
  bool same = replies.size() == expected.size();
  for (size_t i = 0; same && i < replies.size(); ++i) {
    same = replies[i] == expected[i] || (expected[i] == kAnyMove && ParseMoveReply(replies[i]).has_value());
  }
  if (same) return "";
  std::string text = "replies:";
  for (const std::string& reply : replies) text += " [" + reply + "]";
  return text;
}

class RecordedOutput final : public LineOutput {
 public:
  void WriteLine(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

TEST(CommandLoop, AnswersTheManagersOtherCommands) {
  for (const ReplyCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    engine.state.board = Board{};  // as at start-up
    RecordedOutput output;
    const MoveSearch search = [&engine](int32_t x, int32_t y) { return SearchBestMove(engine.state, x, y); };
    CommandLoop loop(engine.state, output, [&engine, &search] { return Think(engine.state, search); });
    for (const std::string& line : c.lines) EXPECT_TRUE(loop.HandleLine(line)) << line;
    EXPECT_EQ(ReplyMismatch(output.lines, c.replies), "");
    std::string differences;
    for (int32_t x = 0; x < kGridSize; ++x) {
      for (int32_t y = 0; y < kGridSize; ++y) {
        if (engine.state.board.at(x, y) != c.board.at(x, y))
          differences += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
      }
    }
    EXPECT_EQ(differences, "") << "cells that differ";
  }
}

TEST(Executable, AnswersTheManagersOtherCommands) {
  for (const ReplyCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ChildProcess engine(EngineCommand());
    ASSERT_TRUE(engine.Started());
    engine.SendLine("INFO timeout_turn 1000");
    for (const std::string& line : c.lines) engine.SendLine(line);
    engine.SendLine("END");
    const std::string output = engine.ReadAll(std::chrono::seconds(10));
    std::vector<std::string> replies;
    size_t start = 0;
    for (size_t end; (end = output.find("\r\n", start)) != std::string::npos; start = end + 2) {
      replies.push_back(output.substr(start, end - start));
    }
    EXPECT_EQ(output.substr(start), "") << "bytes after the last CR LF";
    EXPECT_EQ(ReplyMismatch(replies, c.replies), "");
    EXPECT_EQ(engine.WaitForExit(std::chrono::seconds(5)), 0);
  }
}

}  // namespace
}  // namespace quintet::testing
