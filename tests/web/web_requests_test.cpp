/*
 * Tests the text readers and JSON writers behind the page's requests. ReadSquareList and
 * ReadDecideRequest parse request text into protocol squares and a DecideRequest, and set an error
 * naming the failing move or line. JudgeRequest, WriteRecordRequest, ReadRecordRequest and
 * ConstantsRequest each take request text and return a JSON string. Its ok field tells whether the
 * text was read, and an error message stands in place of the result when it was not.
 */
#include "web/web_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/json_writer.h"

namespace quintet {
namespace {

TEST(WebRequests, SquareListsAreDigitsOnlyAndBounded) {
  struct ListCase {
    std::string text;
    std::vector<ProtocolSquare> squares;
    std::string error;
  };
  std::string full_board_and_two;
  // This gives 402 entries, two more than the 400 squares of the 20 by 20 board. Each entry reads
  // as a square, so the count limit alone refuses the list.
  for (int32_t i = 0; i < kBoardSide * kBoardSide + 2; ++i) full_board_and_two += "0,0 ";
  // Spaces, tabs and line ends all separate squares. A sign, a missing or third field, or a run of
  // ten digits makes an entry unreadable, and the error counts moves from 1.
  const ListCase cases[] = {
      {"", {}, ""},
      {" 9,9\n10,9\t\r\n0,19 ", {{9, 9}, {10, 9}, {0, 19}}, ""},
      {"9,9 9", {}, "move 2: not a square x,y"},
      {"9,9,0", {}, "move 1: not a square x,y"},
      {"-1,0", {}, "move 1: not a square x,y"},
      {"+1,0", {}, "move 1: not a square x,y"},
      {"1,", {}, "move 1: not a square x,y"},
      {"1234567890,1", {}, "move 1: not a square x,y"},
      {full_board_and_two, {}, "more moves than the board has squares"},
  };
  for (const ListCase& c : cases) {
    std::string error;
    const auto squares = ReadSquareList(c.text, error);
    EXPECT_EQ(squares.has_value(), c.error.empty()) << c.text;
    if (squares) {
      EXPECT_EQ(*squares, c.squares) << c.text;
    }
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(WebRequests, DecideRequestsNeedTheLevelAndALegalShape) {
  struct DecideCase {
    std::string text;
    std::string error;  // empty: read
  };
  // Depth must be odd and within 1 to 15, so 8 and 17 fail. A time of 0 ms is accepted but 3600001
  // is not. An unknown line keyword is named in the error.
  const DecideCase cases[] = {
      {"max_depth 7\ntimeout_turn 1000\nmoves 9,9 10,9", ""},
      {"max_depth 15\r\ntimeout_turn 0\r\n", ""},
      {"max_depth 8\ntimeout_turn 1000", "the level's depth is an odd number from 1 to 15"},
      {"max_depth 17\ntimeout_turn 1000", "the level's depth is an odd number from 1 to 15"},
      {"max_depth\ntimeout_turn 1000", "the level's depth is an odd number from 1 to 15"},
      {"max_depth 7\ntimeout_turn 3600001", "the time per move is a number of milliseconds up to 3600000"},
      {"max_depth 7\ntimeout_turn -5", "the time per move is a number of milliseconds up to 3600000"},
      {"max_depth 7", "a decision needs the level (its depth, or Strong) and the time per move"},
      {"timeout_turn 1000", "a decision needs the level (its depth, or Strong) and the time per move"},
      {"strong 1\ntimeout_turn 1000", ""},
      {"strong 0\ntimeout_turn 1000", "strong takes 1"},
      {"strong\ntimeout_turn 1000", "strong takes 1"},
      {"max_depth 7\ntimeout_turn 10\nmoves 9,9 x", "move 2: not a square x,y"},
      {"max_depth 7\ntimeout_turn 10\nTURN 9,9", "unknown request line: TURN"},
  };
  for (const DecideCase& c : cases) {
    std::string error;
    EXPECT_EQ(ReadDecideRequest(c.text, error).has_value(), c.error.empty()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::string error;
  // Lines may come in any order, and without a strong line strong stays false.
  const auto request = ReadDecideRequest("moves 9,9 10,9\nmax_depth 9\ntimeout_turn 2500\n", error);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->max_depth, 9);
  EXPECT_EQ(request->turn_milliseconds, 2500);
  EXPECT_EQ(request->moves, (std::vector<ProtocolSquare>{{9, 9}, {10, 9}}));
  EXPECT_FALSE(request->strong);

  // Strong or a depth, as the engine takes them: the last one given wins.
  const struct {
    const char* text;
    bool strong;
  } levels[] = {{"max_depth 9\nstrong 1\ntimeout_turn 10", true}, {"strong 1\nmax_depth 9\ntimeout_turn 10", false}};
  for (const auto& level : levels) {
    const auto read = ReadDecideRequest(level.text, error);
    ASSERT_TRUE(read) << level.text;
    EXPECT_EQ(read->strong, level.strong) << level.text;
  }
}

TEST(WebRequests, TheJudgeNamesTheResultTheSideToMoveAndTheRefusedMove) {
  struct JudgeCase {
    const char* moves;
    const char* json;
  };
  // The empty game has black to move. After black's five along the top row, x 0 to 4 at y 0, the
  // result names the winner, nobody is to move, and the five squares are listed. Errors name the
  // square when the entry reads as an on-board square, such as a20 for 0,0 or j11 for 9,9, and
  // give only the move number otherwise.
  const JudgeCase cases[] = {
      {"", R"({"ok":true,"result":"goes-on","toMove":"black","five":[]})"},
      {"9,9", R"({"ok":true,"result":"goes-on","toMove":"white","five":[]})"},
      {"0,0 0,1 1,0 1,1 2,0 2,1 3,0 3,1 4,0",
       R"({"ok":true,"result":"black-wins","toMove":null,"five":[{"x":0,"y":0,"name":"a20"},)"
       R"({"x":1,"y":0,"name":"b20"},{"x":2,"y":0,"name":"c20"},{"x":3,"y":0,"name":"d20"},)"
       R"({"x":4,"y":0,"name":"e20"}]})"},
      {"0,0 0,0", R"({"ok":false,"error":"move 2 (a20): the square is taken"})"},
      {"9,9 20,0", R"({"ok":false,"error":"move 2: off the board"})"},
      {"0,0 0,1 1,0 1,1 2,0 2,1 3,0 3,1 4,0 9,9", R"({"ok":false,"error":"move 10 (j11): the game has ended"})"},
      {"9,9 ten", R"({"ok":false,"error":"move 2: not a square x,y"})"},
  };
  for (const JudgeCase& c : cases) EXPECT_EQ(JudgeRequest(c.moves), c.json) << c.moves;
}

TEST(WebRequests, ARecordWrittenReadsBackWithItsNamesAndTimes) {
  // The input lines are the black name, the white name, then one x,y,ms move per line.
  const std::string written = WriteRecordRequest("Black one\nWhite \"two\"\n9,9,0\n10,9,120\n");
  // The written record shifts squares to 1-based, so 9,9 becomes 10,10. It puts the names after
  // the moves, ends with -1 and uses CRLF line ends.
  const std::string psq = "Piskvorky 20x20, 11:11, 0\r\n10,10,0\r\n11,10,120\r\nBlack one\r\nWhite \"two\"\r\n-1\r\n";
  EXPECT_EQ(written, R"({"ok":true,"text":)" + JsonString(psq) + "}");
  // Reading back shifts the squares to 0-based again and names them, 9,9 as j11, with each move's
  // milliseconds kept.
  EXPECT_EQ(ReadRecordRequest(psq),
            R"({"ok":true,"moves":[{"x":9,"y":9,"name":"j11","ms":0},)"
            R"({"x":10,"y":9,"name":"k11","ms":120}],"black":"Black one","white":"White \"two\""})");
}

TEST(WebRequests, MalformedRecordsAreRefusedWithTheirPlace) {
  // A move without its milliseconds, or with an x of 25 beyond the board, is refused with its
  // 1-based move number.
  EXPECT_EQ(WriteRecordRequest("B\nW\n9,9\n"), R"({"ok":false,"error":"move 1: not x,y,ms"})");
  EXPECT_EQ(WriteRecordRequest("B\nW\n9,9,0\n25,0,0\n"), R"({"ok":false,"error":"move 2: off the board"})");
  const std::string refused = ReadRecordRequest("not a record\r\n");
  // Only the prefix is checked: a refused record names its 1-based line.
  EXPECT_EQ(refused.rfind(R"({"ok":false,"error":"line 1: )", 0), 0u) << refused;
}

TEST(WebRequests, TheConstantsNameEverySquareOnce) {
  const std::string constants = ConstantsRequest("");
  EXPECT_EQ(constants.rfind(
                R"({"ok":true,"boardSide":20,"requestMaxBytes":1048576,"recordMaxBytes":65536,"turnMarginMs":300,)"
                R"("squareNames":["a20","b20",)",
                0),
            0u)
      << constants.substr(0, 200);
  // t20 followed by a19 shows the names run left to right along a row, then move down one row.
  EXPECT_NE(constants.find(R"("t20","a19",)"), std::string::npos);  // row by row from the top
  EXPECT_NE(constants.find(R"("s1","t1"]})"), std::string::npos);
  size_t names = 0;
  // Counts the opening bracket plus each comma after it. squareNames is the only array and comes
  // last, so n names give 1 + (n - 1) = n, here 400.
  for (size_t at = constants.find('['); at < constants.size(); at = constants.find(',', at + 1)) ++names;
  EXPECT_EQ(names, static_cast<size_t>(kBoardSide * kBoardSide));
}

}  // namespace
}  // namespace quintet
