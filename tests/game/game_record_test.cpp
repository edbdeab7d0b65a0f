/*
 * Checks the .psq game record: the exact text WritePsq gives, that ReadPsq reads it back
 * unchanged, and that each malformed record is refused with an error naming its line. It also
 * checks how RecordableName makes any player's name fit to be written and read again, and that
 * names read from other programs' files come out as RecordableName would hold them.
 */
#include "game/game_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quintet {
namespace {

TEST(Psq, WritesTheGomocupRecordAndReadsItBack) {
  // Squares are protocol squares counted from 0, while the file counts from 1, so {9, 9} is
  // written 10,10 and {0, 19} is written 1,20.
  const GameRecord record{{{{9, 9}, 0}, {{10, 9}, 1520}, {{0, 19}, 7}}, "human", "pbrain-quintet"};
  const std::string text = WritePsq(record);
  EXPECT_EQ(text, "Piskvorky 20x20, 11:11, 0\r\n10,10,0\r\n11,10,1520\r\n1,20,7\r\nhuman\r\npbrain-quintet\r\n-1\r\n");
  std::string error;
  // Reading the written text must give back every move, time and name as they went in.
  EXPECT_EQ(ReadPsq(text, error), std::optional<GameRecord>(record));

  // LF line ends and moves without times are read too; names may be missing.
  const std::optional<GameRecord> bare = ReadPsq("Piskvorky 20x20, 11:11, 0\n10,10\n11,10\n-1\n", error);
  ASSERT_TRUE(bare.has_value());
  // Only the count is checked here: two move lines without a time field still give two moves.
  EXPECT_EQ(bare->moves.size(), 2u);
  EXPECT_EQ(bare->black_name, "");
}

TEST(Psq, RefusesMalformedRecordsNamingTheLine) {
  const std::string header = "Piskvorky 20x20, 11:11, 0\r\n";
  // Black's five along the top row (1,1 to 5,1), white's stones on the second row between.
  const std::string five = "1,1\r\n1,2\r\n2,1\r\n2,2\r\n3,1\r\n3,2\r\n4,1\r\n4,2\r\n5,1\r\n";
  // White's five along the second row (1,2 to 5,2), black's stones spread out on row 10.
  const std::string white_five = "1,10\r\n1,2\r\n3,10\r\n2,2\r\n5,10\r\n3,2\r\n7,10\r\n4,2\r\n9,10\r\n5,2\r\n";
  struct BadCase {
    std::string text;
    std::string error;
  };
  const BadCase cases[] = {
      {"", "line 1: not a 20x20 .psq record"},
      {"10,10,0\r\n11,10,0\r\n", "line 1: not a 20x20 .psq record"},
      {"Piskvorky 15x15, 8:8, 0\r\n8,8,0\r\n", "line 1: not a 20x20 .psq record"},
      {std::string("\x00\x01\xfe\xff binary", 11), "line 1: not a 20x20 .psq record"},
      {header + "10,10,0\r\n21,3,0\r\n", "line 3: not a move: 21,3,0"},
      {header + "0,5,0\r\n", "line 2: not a move: 0,5,0"},
      {header + "99999999999999999999,1\r\n", "line 2: not a move: 99999999999999999999,1"},
      {header + "1,1,4294967296\r\n", "line 2: not a move: 1,1,4294967296"},
      {header + "1,1,-5\r\n", "line 2: not a move: 1,1,-5"},
      {header + "-3,4\r\n", "line 2: not a move: -3,4"},
      {header + "10,\r\n", "line 2: not a move: 10,"},
      {header + "10,10,5,\r\n", "line 2: not a move: 10,10,5,"},
      {header + std::string("10,1\x00\x1b", 6) + "\r\n", "line 2: not a move: 10,1"},
      {header + "9," + std::string(100, '9') + "\r\n", "line 2: not a move: 9," + std::string(38, '9') + "..."},
      {header + "10,10,0\r\n11,10,0\r\n10,10,0\r\n", "line 4: the square j11 is taken already, on line 2"},
      {header + five + "6,1\r\n", "line 11: the move f20 comes after the game ended on line 10"},
      {header + white_five + "12,10\r\n", "line 12: the move l11 comes after the game ended on line 11"},
      {header + "10,10\r\n\r\n11,10\r\n", "line 4: a move after the players' names: 11,10"},
      {header + std::string(kPsqMaxBytes, '\n'), "larger than 65536 bytes: not a game record"},
  };
  for (const BadCase& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadPsq(c.text, error).has_value()) << c.error;
    EXPECT_EQ(error, c.error);
  }
  // The limit is no guess: a full board of the longest times, with long names, stays well inside it.
  GameRecord full{{}, std::string(256, 'b'), std::string(256, 'w')};
  // i % 20 and i / 20 visit each of the 400 squares once; every move takes the largest 32-bit
  // time, and 256 bytes is the longest name kept whole.
  for (int32_t i = 0; i < 400; ++i) full.moves.push_back({{i % 20, i / 20}, 2147483647});
  EXPECT_LT(WritePsq(full).size(), kPsqMaxBytes / 4);
}

// Control characters each become one '?': ESC, BEL, NUL, a lone CR, a tab and the two-byte UTF-8
// C1 control alike. A name over 256 bytes is cut to 253 bytes and '...', moved back to a
// character's start. So 252 'n' and a three-byte euro, which would reach byte 255, lose the whole
// euro.
TEST(Psq, ReadsAnotherProgramsNamesAsTheyWouldBeWritten) {
  struct NamesCase {
    const char* what;
    std::string names;  // the lines after the one move
    std::string black;
    std::string white;
  };
  const std::string euro = "\xe2\x82\xac";  // three bytes
  // clang-format off
  const NamesCase cases[] = {
      {"an escape sequence", "pb\x1b]0;owned\x07rain\r\n-1\r\n", "pb?]0;owned?rain", ""},
      {"a C1 control in UTF-8, white's", "x\r\n\xc2\x9b" "2Jy\r\n-1\r\n", "x", "?2Jy"},
      {"a NUL, a lone CR and a tab", std::string("a\0b\rc\td\r\n", 9), "a?b?c?d", ""},
      {"300 bytes", std::string(300, 'n') + "\r\n", std::string(253, 'n') + "...", ""},
      {"cut before a character, never inside", "w\r\n" + std::string(252, 'n') + euro + std::string(50, 'x') + "\r\n",
       "w", std::string(252, 'n') + "..."},
  };
  // clang-format on
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // The names follow the single move j11; where -1 comes right after the first name, or never
    // comes, white's name reads empty.
    const std::optional<GameRecord> read = ReadPsq("Piskvorky 20x20, 11:11, 0\r\n10,10,0\r\n" + c.names, error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(*read, (GameRecord{{{{9, 9}, 0}}, c.black, c.white}));
  }
}

// A name that could be read as a move or as the closing -1 gets a leading '_': a digit first, a
// minus and a digit, or blanks then a digit. The '_' counts toward the 256 bytes, so '5' and 300
// 'x' keep only 251 'x' before '...'.
TEST(Psq, AnyNameIsWrittenSoThatTheRecordReadsBack) {
  struct NameCase {
    const char* what;
    std::string name;
    std::string held;  // the name as the record holds it and gives it back
  };
  const std::string euro = "\xe2\x82\xac";  // three bytes
  // clang-format off
  const NameCase cases[] = {
      {"a plain name", "pbrain-quintet", "pbrain-quintet"},
      {"UTF-8", "Ji\xc5\x99\xc3\xad " + euro, "Ji\xc5\x99\xc3\xad " + euro},
      {"bytes of no character, shown replaced on a screen", "\xff\xfe", "\xff\xfe"},
      {"empty", "", ""},
      {"blanks only", "   ", "   "},
      {"a digit first", "5stone", "_5stone"},
      {"a minus and a digit first", "-3x", "_-3x"},
      {"the closing line", "-1", "_-1"},
      {"a move behind blanks", "  12,3", "_  12,3"},
      {"a minus and no digit", "-x", "-x"},
      {"control characters", "a\tb\r\nc\x7f", "a?b??c?"},
      {"an escape sequence", "\x1b]0;pwned\x07", "?]0;pwned?"},
      {"a C1 control in UTF-8", "x\xc2\x9by", "x?y"},
      {"256 bytes", std::string(256, 'n'), std::string(256, 'n')},
      {"257 bytes", std::string(257, 'n'), std::string(253, 'n') + "..."},
      {"cut before a character, never inside", std::string(252, 'n') + euro + "xxxx", std::string(252, 'n') + "..."},
      {"a digit first and long", std::string("5") + std::string(300, 'x'), std::string("_5") + std::string(251, 'x') + "..."},
  };
  // clang-format on
  const std::vector<RecordedMove> moves = {{{9, 9}, 12}, {{10, 9}, 0}};
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RecordableName(c.name), c.held);
    // A held name passes through RecordableName unchanged, so a record written and read again
    // keeps the same names.
    EXPECT_EQ(RecordableName(c.held), c.held);
    std::string error;
    // White's name is black's with a 'b' in front, so the two name lines differ and a swap would
    // show; the leading 'b' also spares white's name the '_' the digit cases get.
    const std::optional<GameRecord> read = ReadPsq(WritePsq({moves, c.name, std::string("b").append(c.name)}), error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(*read, (GameRecord{moves, c.held, RecordableName(std::string("b").append(c.name))}));
  }
}

}  // namespace
}  // namespace quintet
