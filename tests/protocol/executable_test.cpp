/*
 * Runs the built engine as a child process, through EngineCommand and ChildProcess, and checks it
 * at the protocol level. The tests cover the exact bytes it writes for whole sessions, its silence
 * before a command and after END, the squares it picks in forced positions, its tolerance of odd
 * command lines and, on Linux, that a huge input line leaves its peak memory as it was. Each test
 * also expects exit code 0.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine_command.h"
#include "platform/child_process.h"

namespace quintet::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The input goes in one write, so the engine must split the lines itself; the output is compared
// byte for byte.
struct SessionCase {
  const char* name;
  std::string input;   // bytes sent at once
  bool close_input;    // then end the input as well
  std::string output;  // everything the engine writes, exactly
};

// Only a 20x20 board is accepted. Lines before START, lower-case commands and unknown lines get no
// reply. Nothing after END is read, and closing the input ends a session as END does.
TEST(Executable, AnswersExactlyAndEndsWithCodeZero) {
  // clang-format off
  const SessionCase cases[] = {
      {"START 20", "START 20\r\nEND\r\n", false, "OK\r\n"},
      {"START 15", "START 15\r\nEND\r\n", false, "ERROR unsupported board size, only 20x20\r\n"},
      {"BEGIN", "START 20\r\nBEGIN\r\nEND\r\n", false, "OK\r\n10,10\r\n"},
      {"silent lines",
       "INFO timeout_turn 1000\r\nINFO timeout_match 100000\r\nPLAY 3,3\r\nstart 20\r\nbegin\r\nabout\r\n\r\nhello\r\n"
       "BOARD\r\n9,9,1\r\n9,10,2\r\n0,0,3\r\nEND\r\n",
       false, ""},
      {"nothing after END", "START 20\r\nEND\r\nSTART 20\r\nBEGIN\r\n", false, "OK\r\n"},
      {"end of input", "START 20\r\nBEGIN\r\n", true, "OK\r\n10,10\r\n"},
      {"no input at all", "", true, ""},
      {"LF line ends and a last line without terminator", "START 20\nBEGIN", true, "OK\r\n10,10\r\n"},
      {"CR line ends", "START 20\rBEGIN\rEND\r", false, "OK\r\n10,10\r\n"},
      {"a Ctrl-Z byte is a line like any other", "START 20\r\n\x1a\r\nBEGIN\r\nEND\r\n", false, "OK\r\n10,10\r\n"},
      {"an over-long line is dropped, and the next served",
       "START 20\r\n" + std::string(100'000, '0') + "\r\nBEGIN\r\nEND\r\n", false, "OK\r\n10,10\r\n"},
  };
  // clang-format on
  for (const SessionCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChildProcess engine(EngineCommand());
    ASSERT_TRUE(engine.Started());
    engine.Send(c.input);
    if (c.close_input) engine.CloseInput();
    // Comparing everything read within ten seconds with the expected bytes makes any extra byte
    // fail the case.
    EXPECT_EQ(engine.ReadAll(seconds(10)), c.output);
    EXPECT_EQ(engine.WaitForExit(seconds(5)), 0);
  }
}

TEST(Executable, WritesNothingBeforeTheFirstCommand) {
  ChildProcess engine(EngineCommand());
  ASSERT_TRUE(engine.Started());
  // Anything printed at start-up, before any command, would arrive within these 300 milliseconds.
  EXPECT_EQ(engine.ReadAll(milliseconds(300)), "");
  engine.SendLine("START 20");
  EXPECT_EQ(engine.ReadLine(seconds(5)), std::optional<std::string>("OK"));
  engine.SendLine("END");
  EXPECT_EQ(engine.ReadAll(seconds(5)), "");
  EXPECT_EQ(engine.WaitForExit(seconds(5)), 0);
}

TEST(Executable, CompletesItsOwnOpenFour) {
  ChildProcess engine(EngineCommand());
  ASSERT_TRUE(engine.Started());
  // The engine (1) has four in a row on y 7 from x 7 to 10, and the opponent (2) has the same on y
  // 8. Both ends of the engine's row are free, so either end wins at once.
  for (const char* line : {"START 20", "INFO timeout_turn 1000", "BOARD", "7,7,1", "7,8,2", "8,7,1", "8,8,2", "9,7,1",
                           "9,8,2", "10,7,1", "10,8,2", "DONE"}) {
    engine.SendLine(line);
  }
  EXPECT_EQ(engine.ReadLine(seconds(5)), std::optional<std::string>("OK"));
  const std::optional<std::string> move = engine.ReadLine(seconds(5));
  ASSERT_TRUE(move.has_value());
  EXPECT_TRUE(*move == "6,7" || *move == "11,7") << *move;
  engine.SendLine("END");
  EXPECT_EQ(engine.ReadAll(seconds(5)), "");
  EXPECT_EQ(engine.WaitForExit(seconds(5)), 0);
}

TEST(Executable, StartsAndSearchesWhateverItsCommandLineHolds) {
  // A bad level is reported on standard error and the engine plays at its default: a brain that exits at
  // start forfeits every game.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--max-depth", "1"}, {"--max-depth=15"}, {"--max-depth", "99"}, {"--max-depth"}, {"--level", "3"}}) {
    SCOPED_TRACE(arguments.front());
    // Each case appends its arguments to the engine command. The value 99, a missing value and the
    // unknown --level must not stop the engine, and any reply with a comma counts.
    std::vector<std::string> command = EngineCommand();
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildProcess engine(command);
    ASSERT_TRUE(engine.Started());
    for (const char* line : {"START 20", "INFO timeout_turn 1000", "BOARD", "9,9,2", "DONE"}) engine.SendLine(line);
    EXPECT_EQ(engine.ReadLine(seconds(5)), std::optional<std::string>("OK"));
    const std::optional<std::string> move = engine.ReadLine(seconds(5));
    ASSERT_TRUE(move.has_value());
    EXPECT_NE(move->find(','), std::string::npos) << *move;
    engine.SendLine("END");
    EXPECT_EQ(engine.ReadAll(seconds(5)), "");
    EXPECT_EQ(engine.WaitForExit(seconds(5)), 0);
  }
}

// Positions where exactly one reply wins or stops the opponent's five; 1 the engine's stones, 2 the opponent's.
TEST(Executable, PlaysTheOnlySquareThatWinsOrBlocksAFour) {
  struct FourCase {
    const char* name;
    std::vector<std::string> stones;
    std::string reply;
  };
  // clang-format off
  const std::vector<FourCase> cases = {
      {"blocks the opponent's broken four in its gap",
       {"5,9,2", "6,9,2", "8,9,2", "9,9,2", "3,3,1", "10,12,1", "6,10,1"}, "7,9"},
      {"blocks the opponent's closed four at its open end",
       {"4,5,1", "5,5,2", "6,5,2", "7,5,2", "8,5,2", "9,9,1", "5,6,1"}, "9,5"},
      {"fills its own broken four instead of answering an open three",
       {"10,10,1", "11,10,1", "13,10,1", "14,10,1", "5,5,2", "5,6,2", "5,7,2", "12,11,2"}, "12,10"},
      {"completes its own closed four instead of answering an open three",
       {"2,3,2", "3,3,1", "4,3,1", "5,3,1", "6,3,1", "10,10,2", "10,11,2", "10,12,2"}, "7,3"},
      {"completes its own closed four although the opponent has an open four",
       {"0,0,1", "1,0,1", "2,0,1", "3,0,1", "8,8,2", "9,8,2", "10,8,2", "11,8,2", "5,5,1"}, "4,0"},
  };
  // clang-format on
  for (const FourCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChildProcess engine(EngineCommand());
    ASSERT_TRUE(engine.Started());
    engine.SendLine("START 20");
    engine.SendLine("INFO timeout_turn 1000");
    engine.SendLine("BOARD");
    for (const std::string& stone : c.stones) engine.SendLine(stone);
    engine.SendLine("DONE");
    EXPECT_EQ(engine.ReadLine(seconds(5)), std::optional<std::string>("OK"));
    // The reply must be exactly this square. A five of the engine's own outranks a block, as the
    // last case shows, where the opponent also holds an open four.
    EXPECT_EQ(engine.ReadLine(seconds(5)), std::optional<std::string>(c.reply));
    engine.SendLine("END");
    EXPECT_EQ(engine.WaitForExit(seconds(5)), 0);
  }
}

#ifdef __linux__
/// The process's peak resident memory in KiB, from /proc; nothing when it cannot be read.
std::optional<int64_t> PeakResidentKib(const std::string& pid) {
  // The status file lists each field as a name followed by a value in kB. VmHWM is the peak
  // resident size, and a missing file or field gives nothing.
  std::ifstream status("/proc/" + pid + "/status");
  for (std::string field; status >> field;) {
    int64_t kib = 0;
    if (field == "VmHWM:" && status >> kib) return kib;
  }
  return std::nullopt;
}

TEST(EngineMemory, ReadingAHundredMegabyteLineLeavesThePeakMemoryAsItWas) {
  // The shell tells its process id and then becomes the engine, which keeps that id.
  std::vector<std::string> command = {"/bin/sh", "-c", "echo $$; exec \"$@\"", "sh"};
  for (const std::string& word : EngineCommand()) command.push_back(word);
  ChildProcess engine(command);
  ASSERT_TRUE(engine.Started());
  const std::optional<std::string> pid = engine.ReadLine(seconds(5));
  ASSERT_TRUE(pid.has_value());
  // One ABOUT is served before the first reading, so the baseline already counts the engine's
  // start-up and a served command.
  ASSERT_TRUE(engine.SendLine("ABOUT"));
  ASSERT_TRUE(engine.ReadLine(seconds(5)).has_value());
  const std::optional<int64_t> before = PeakResidentKib(*pid);
  ASSERT_TRUE(before.has_value());

  // 1 << 20 bytes is one MiB; a hundred of them with no line end make a 100 MiB line.
  const std::string chunk(size_t{1} << 20, 'x');
  for (int sent = 0; sent < 100; ++sent) ASSERT_TRUE(engine.Send(chunk, seconds(30)));
  // The line end closes the long line, and a reply to the following ABOUT shows the engine has
  // read past it.
  ASSERT_TRUE(engine.Send("\r\nABOUT\r\n"));
  ASSERT_TRUE(engine.ReadLine(seconds(60)).has_value());
  const std::optional<int64_t> after = PeakResidentKib(*pid);
  ASSERT_TRUE(after.has_value());
  // 4096 KiB of growth is far below the 100 MiB sent, so the engine cannot have kept the line in
  // memory.
  EXPECT_LT(*after - *before, 4096) << "peak resident memory went from " << *before << " KiB to " << *after << " KiB";

  // After the long line the engine must still serve a normal session.
  engine.SendLine("START 20");
  EXPECT_EQ(engine.ReadLine(seconds(5)), std::optional<std::string>("OK"));
  engine.SendLine("END");
  EXPECT_EQ(engine.WaitForExit(seconds(5)), 0);
}
#endif

}  // namespace
}  // namespace quintet::testing
