/*
 * Replays each seed of the fuzzer's corpus through CheckSession, then pins the checker's own
 * verdicts on hand-made sessions, TAKEBACK replies and single board cells. Every check returns an
 * empty string when nothing is wrong and otherwise names the first broken rule. Each EXPECT pairs
 * that verdict with the seed's file name or the case's name, so a failure says where it came from.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/session_check.h"

namespace quintet::fuzz {
namespace {

// Binary mode keeps the seed's bytes, CR LF line ends included, exactly as the fuzzer stored them,
// so the engine sees the same input the fuzzer did.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every seed of the fuzzer's corpus is a session the engine must play soundly in every build.
TEST(FuzzCorpus, EverySeedSessionKeepsRepliesAndBoardSound) {
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(QUINTET_FUZZ_CORPUS_DIR)) seeds.push_back(entry.path());
  // At least ten seeds are required, so an empty or mislaid corpus directory cannot pass with
  // nothing checked.
  ASSERT_GE(seeds.size(), 10u);
  // EXPECT rather than ASSERT, so every unsound seed is reported in one run, not only the first.
  for (const auto& seed : seeds) EXPECT_EQ(CheckSession(ReadFile(seed)), "") << seed.filename();
}

struct SessionCase {
  const char* name;
  std::string input;
};

// Sessions that reach the engine's edges, with their outcome known: the checker finds nothing wrong.
TEST(CheckSession, SoundSessionsPass) {
  // clang-format off
  const SessionCase cases[] = {
      {"empty input", ""},
      {"a game to its end", "START 20\r\nINFO timeout_turn 400\r\nBEGIN\r\nTURN 11,11\r\nEND\r\n"},
      {"START 15 is declined and the game goes on", "START 15\r\nTURN 3,3\r\n"},
      {"a full board still gets a move",
       [] {
         // Names all 400 squares, x and y each from 0 to 19, each line with third field 2, so DONE
         // asks for a move after every square has been named.
         std::string input = "START 20\nBOARD\n";
         for (int x = 0; x < 20; ++x) {
           for (int y = 0; y < 20; ++y) input += std::to_string(x) + "," + std::to_string(y) + ",2\n";
         }
         return input + "DONE\n";
       }()},
      {"lines after END are not read", "START 20\nEND\nBEGIN\n"},
  };
  // clang-format on
  for (const SessionCase& c : cases) EXPECT_EQ(CheckSession(c.input), "") << c.name;
}

TEST(TakebackFault, AllowsOnlyOneStoneTakenOnOkAndNoChangeOnError) {
  Board before;
  // ResetBoard first gives the board its ring, so TakebackFault compares frames like the engine's;
  // the stones at (5,5) and (6,6) are the only ones a TAKEBACK may empty.
  ResetBoard(before);
  before.at(5, 5) = BLACK;
  before.at(6, 6) = WHITE;
  // Copies the board before and writes value into each listed cell; value defaults to EMPTY, so
  // with({{5, 5}}) is the board with black's stone taken.
  auto with = [&before](std::initializer_list<std::pair<int32_t, int32_t>> emptied, int32_t value = EMPTY) {
    Board board = before;
    for (const auto& [x, y] : emptied) board.at(x, y) = value;
    return board;
  };
  struct TakebackCase {
    const char* name;
    std::string reply;
    Board after;
    bool sound;
  };
  // clang-format off
  const TakebackCase cases[] = {
      {"OK, one stone taken", "OK", with({{5, 5}}), true},
      {"OK, nothing taken", "OK", before, true},
      {"ERROR, nothing changed", "ERROR TAKEBACK square outside the board", before, true},
      {"ERROR, a stone taken", "ERROR TAKEBACK square outside the board", with({{6, 6}}), false},
      {"OK, two stones taken", "OK", with({{5, 5}, {6, 6}}), false},
      {"OK, the border ring emptied", "OK", with({{0, 3}}), false},
      {"OK, an empty square filled", "OK", with({{7, 7}}, BLACK), false},
      {"any other reply", "Ok", before, false},
  };
  // clang-format on
  for (const TakebackCase& c : cases) EXPECT_EQ(TakebackFault(c.reply, before, c.after).empty(), c.sound) << c.name;
}

TEST(BoardFault, NamesTheFirstCellOutsideThePlayAreaThatWasWritten) {
  Board fresh;
  EXPECT_EQ(BoardFault(fresh, false), "");
  Board reset;
  ResetBoard(reset);
  EXPECT_EQ(BoardFault(reset, true), "");
  // A reset board checked as unreset is faulted at its first cell, (0,0), which holds BORDER where
  // EMPTY belongs; the reverse case reports the 0 found there.
  EXPECT_EQ(BoardFault(reset, false), "cell (0,0) holds 1000");
  EXPECT_EQ(BoardFault(fresh, true), "cell (0,0) holds 0");

  struct CellCase {
    int32_t x;
    int32_t y;
    int32_t value;
    const char* fault;
  };
  // clang-format off
  const CellCase cases[] = {
      {21, 5, WHITE, "cell (21,5) holds 16777215"}, {0, 0, BLACK, "cell (0,0) holds 65793"},
      {22, 22, BLACK, "cell (22,22) holds 65793"},  {26, 0, WHITE, "cell (26,0) holds 16777215"},
      {5, 5, BORDER, "cell (5,5) holds 1000"},      {20, 20, WHITE, ""},
  };
  // clang-format on
  for (const CellCase& c : cases) {
    // Each case starts from the sound reset board, so the one cell it writes is the only fault and
    // the one named; (20,20) is still in the play area, so a stone there is no fault.
    Board board = reset;
    board.at(c.x, c.y) = c.value;
    EXPECT_EQ(BoardFault(board, true), c.fault) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace quintet::fuzz
