/*
 * Checks the SGF reader on match files. Each FileGame holds a record of moves and names, the line
 * it opens on, its result and ending words, how many opening moves lead it, and a fault when that
 * game alone could not be read. A file is refused outright, its error naming a line, when no game
 * in it reads; a bad game among good ones is named by its fault while the rest are read. ReadGames
 * picks the SGF or .psq reader for a file, and the helpers below turn a record into square names,
 * times or squares for the comparisons.
 */
#include "game/sgf_record.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "board/protocol_square.h"
#include "game/game_file.h"
#include "game/referee.h"

namespace quintet {
namespace {

std::string RecordFile(const std::string& name) {
  // Read in binary, so the sample's line ends reach the reader as written.
  std::ifstream in(std::string(QUINTET_GAME_RECORDS_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The moves of a game by their board names, as a player reads them.
std::vector<std::string> SquareNames(const GameRecord& record) {
  std::vector<std::string> names;
  for (const RecordedMove& move : record.moves) names.push_back(SquareName(move.square));
  return names;
}

// Milliseconds per move; a move whose node gives no time as digits directly followed by ms shows
// 0.
std::vector<int32_t> Times(const GameRecord& record) {
  std::vector<int32_t> times;
  for (const RecordedMove& move : record.moves) times.push_back(move.milliseconds);
  return times;
}

// The bare squares, as PlayedGame replays them.
std::vector<ProtocolSquare> Squares(const GameRecord& record) {
  std::vector<ProtocolSquare> squares;
  for (const RecordedMove& move : record.moves) squares.push_back(move.square);
  return squares;
}

// Two games of a match as c-gomoku-cli writes them: the same opening of three stones with the engines'
// colours swapped, the first won by Black's five along row 11, the second lost by Black on time.
TEST(Sgf, ReadsAMatchFileGameByGame) {
  std::string error;
  const std::optional<std::vector<FileGame>> games = ReadSgf(RecordFile("two_games.sgf"), error);
  ASSERT_TRUE(games.has_value()) << error;
  ASSERT_EQ(games->size(), 2u);

  const FileGame& first = (*games)[0];
  // first_line is the line of the file on which a game opens.
  EXPECT_EQ(first.first_line, 1u);
  EXPECT_EQ(first.record.black_name, "quintet");
  EXPECT_EQ(first.record.white_name, "rival");
  EXPECT_EQ(first.result, "B+1");
  EXPECT_EQ(first.ending, "Black win by five connection");
  EXPECT_EQ(first.opening_moves, 3u);
  // "jj" is protocol square 9,9, which the board names j11: the letters are x, then y from the top.
  EXPECT_EQ(first.record.moves.front().square, (ProtocolSquare{9, 9}));
  // A board name takes its column letter from x and its row number as 20 minus y, so "jj", x 9 and
  // y 9, is j11.
  EXPECT_EQ(SquareNames(first.record),
            (std::vector<std::string>{"j11", "k12", "k11", "k13", "l11", "k14", "m11", "k15", "n11"}));
  // The three opening moves read with time 0 here.
  EXPECT_EQ(Times(first.record), (std::vector<int32_t>{0, 0, 0, 812, 1203, 640, 990, 377, 15}));
  std::string game_error;
  const std::optional<Referee> played = PlayedGame(Squares(first.record), game_error);
  ASSERT_TRUE(played.has_value()) << game_error;
  EXPECT_EQ(played->Result(), GameResult::kBlackWins);

  const FileGame& second = (*games)[1];
  EXPECT_EQ(second.first_line, 5u);
  EXPECT_EQ(second.record.black_name, "rival");
  EXPECT_EQ(second.record.white_name, "quintet");
  EXPECT_EQ(second.result, "W+1");
  EXPECT_EQ(second.ending, "White win by time forfeit");
  EXPECT_EQ(second.opening_moves, 3u);
  // The four corners: "aa" top left, "at" bottom left, "ta" top right, "tt" bottom right.
  EXPECT_EQ(SquareNames(second.record),
            (std::vector<std::string>{"j11", "k12", "k11", "a20", "a1", "t20", "t1", "b20", "b1", "s20", "s1", "c20"}));
  EXPECT_EQ(second.record.moves.back().milliseconds, 260);
}

// Blanks and line breaks may stand between any tokens. A time is read only as digits followed
// directly by ms in a C value of the move's node, before or after the move, so "12 ms" and "ms"
// give 0. An opening move is marked by C[opening move], blanks around it allowed, and every marked
// move must come before the first unmarked one.
TEST(Sgf, ReadsWhatTheFormatAllowsBesideTheManagersLayout) {
  struct GoodCase {
    const char* name;
    std::string text;
    std::vector<std::string> moves;
    std::vector<int32_t> times;
    size_t opening_moves;
    std::string black_name;
  };
  // clang-format off
  const GoodCase cases[] = {
      {"a game with no moves", "(;SZ[20]PB[x])", {}, {}, 0, "x"},
      {"blanks between every token, CR LF", "( ;\r\n SZ [20] ;\r\nB [jj]\r\nC [5ms] ; W\t[kk] )\r\n",
       {"j11", "k10"}, {5, 0}, 0, ""},
      {"the comment before the move, and comments that are no time", "(;SZ[20];C[12ms]B[jj];W[kk]C[12 ms];B[ll]C[ms])",
       {"j11", "k10", "l9"}, {12, 0, 0}, 0, ""},
      {"unknown properties are passed over", "(;SZ[20]KM[0]XY[a][b];B[jj]N[first]BL[30])", {"j11"}, {0}, 0, ""},
      {"a move in the root node", "(;SZ[20]B[jj];W[kk])", {"j11", "k10"}, {0, 0}, 0, ""},
      {"the whole game is the opening", "(;SZ[20];B[jj]C[opening move];W[kk]C[ opening move ])",
       {"j11", "k10"}, {0, 0}, 2, ""},
      {"escapes in a name", "(;SZ[20]PB[a\\]b\\\\c])", {}, {}, 0, "a]b\\c"},
      {"a soft line break in a name", "(;SZ[20]PB[quin\\\r\ntet])", {}, {}, 0, "quintet"},
      {"a name's control characters", "(;SZ[20]PB[pb\x1b[31mrain\nx])", {}, {}, 0, "pb?[31mrain?x"},
      {"the largest time", "(;SZ[20];B[jj]C[2147483647ms])", {"j11"}, {2147483647}, 0, ""},
  };
  // clang-format on
  for (const GoodCase& c : cases) {
    std::string error;
    const std::optional<std::vector<FileGame>> games = ReadSgf(c.text, error);
    ASSERT_TRUE(games.has_value()) << c.name << ": " << error;
    ASSERT_EQ(games->size(), 1u) << c.name;
    const FileGame& game = games->front();
    EXPECT_EQ(SquareNames(game.record), c.moves) << c.name;
    EXPECT_EQ(Times(game.record), c.times) << c.name;
    EXPECT_EQ(game.opening_moves, c.opening_moves) << c.name;
    EXPECT_EQ(game.record.black_name, c.black_name) << c.name;
  }
}

TEST(Sgf, RefusesWhatIsNoSuchRecordNamingTheLine) {
  // Black's five along row 20 (aa to ea), White's stones on row 19 between.
  const std::string five = ";B[aa];W[ab];B[ba];W[bb];B[ca];W[cb];B[da];W[db];B[ea]";
  std::string many_games;
  // kMaxGamesPerFile + 1 games, one per line, so the first game past the limit stands on the line
  // the message gives, 10001.
  for (size_t i = 0; i <= kMaxGamesPerFile; ++i) many_games += "(;SZ[20])\n";
  // When every game of a file is bad, as in the file of a 15x15 game followed by a game opened by
  // White, the whole file is refused with the first game's fault.
  struct BadCase {
    std::string text;
    std::string error;
  };
  // clang-format off
  const BadCase cases[] = {
      {"", "line 1: no game in the file"},
      {" \r\n\n", "line 3: no game in the file"},
      {"Piskvorky 20x20, 11:11, 0\r\n10,10,0\r\n", "line 1: not an SGF game: Piskvorky 20x20, 11:11, 0"},
      {"(;SZ[20])\n)", "line 2: a ')' that closes no game"},
      {"(;SZ[20])\n\n(;SZ[20]) trailing words", "line 3: not an SGF game: trailing words"},
      {"(SZ[20])", "line 1: a game starts with ';', not: SZ[20])"},
      {"(;SZ[20];B[jj]", "line 1: a game with no closing ')'"},
      {"(;SZ[20]\n;B[jj]C[12ms)\n", "line 2: a value opened with '[' is never closed with ']'"},
      {"(;SZ[20];B[jj]c[x])", "line 1: not a property: c[x])"},
      {"(;SZ[20]PB;B[jj])", "line 1: the property PB has no value"},
      {"(;SZ[20];B[jj](;W[kk])(;W[ll]))", "line 1: variations are not read: a game must be one line of moves"},
      {"(;SZ[15];B[hh])", "line 1: a board of size 15; only 20x20 games are read"},
      {"(;SZ[20:20])", "line 1: a board of size 20:20; only 20x20 games are read"},
      {"(;B[jj];W[kk])", "line 1: a game without its board size: only 20x20 games (SZ[20]) are read"},
      {"(;GM[1]SZ[20])", "line 1: not a Gomoku game: GM[1]"},
      {"(;SZ[20]RU[4])", "line 1: a game under rule 4; only freestyle (RU[0]) is read"},
      {"(;SZ[20]AB[jj][kk];W[ll])", "line 1: setup stones (AB) are not read: a game's stones are its moves"},
      {"(;SZ[20]\n;B[jj];W[ju])", "line 2: not a square of the 20x20 board: W[ju]"},
      {"(;SZ[20];B[JJ])", "line 1: not a square of the 20x20 board: B[JJ]"},
      {"(;SZ[20];B[])", "line 1: not a square of the 20x20 board: B[]"},
      {"(;SZ[20];B[jjj])", "line 1: not a square of the 20x20 board: B[jjj]"},
      {"(;SZ[20];B[jj]W[kk])", "line 1: two moves in one node: W[kk]"},
      {"(;SZ[20];B[jj][kk])", "line 1: a move with more than one square: B[jj]"},
      {"(;SZ[20];W[jj])", "line 1: W[jj] is White's move, but Black is to move"},
      {"(;SZ[20];B[jj]\n;B[kk])", "line 2: B[kk] is Black's move, but White is to move"},
      {"(;SZ[20]C[two\nlines]\n;B[jj];W[kk]\n;B[jj])", "line 4: the square j11 is taken already, on line 3"},
      {"(;SZ[20]\n" + five + "\n;W[tt])", "line 3: the move t1 comes after the game ended on line 2"},
      {"(;SZ[20];B[jj]C[2147483648ms])", "line 1: a time out of range: 2147483648ms"},
      {"(;SZ[20];B[jj]C[-5ms])", "line 1: a time out of range: -5ms"},
      {"(;SZ[20];B[jj]C[5ms];W[kk]C[opening move])", "line 1: an opening move after the game began: W[kk]"},
      {"(;SZ[20]\n;C[" + std::string(kPsqMaxBytes, 'x') + "])", "line 1: a game longer than 65536 bytes"},
      {"(;SZ[20]" + std::string(kPsqMaxBytes, ';') + ")", "line 1: a game longer than 65536 bytes"},
      {"(;SZ[15])\n(;SZ[20];W[jj])", "line 1: a board of size 15; only 20x20 games are read"},
      {many_games, "line 10001: more than 10000 games in one file"},
      {std::string(kGameFileMaxBytes + 1, ' '), "larger than 67108864 bytes: not a file of games"},
  };
  // clang-format on
  for (const BadCase& c : cases) {
    std::string error;
    EXPECT_EQ(ReadSgf(c.text, error), std::nullopt) << c.error;
    // The message quotes only the first 80 bytes of the text, since some cases run past 65536
    // bytes.
    EXPECT_EQ(error, c.error) << c.text.substr(0, 80);
  }
}

// A match that one bad game spoils only in part: that game is named by its line and fault, and the
// games after it are read, wherever in it the fault stands and whatever its values and variations hold.
TEST(Sgf, ReadsTheOtherGamesOfAFileWhenOneIsBad) {
  struct Game {
    size_t first_line;
    size_t moves;
    std::string fault;
  };
  struct ManyCase {
    const char* name;
    std::string text;
    std::vector<Game> games;
  };
  // clang-format off
  const ManyCase cases[] = {
      {"a taken square in the middle game",
       "(;SZ[20];B[jj])\n\n(;SZ[20]\n;B[jj];W[jj])\n(;SZ[20];B[jj];W[kk])",
       {{1, 1, ""}, {3, 0, "line 4: the square j11 is taken already, on line 4"}, {5, 2, ""}}},
      {"brackets in a value and variations",
       "(;SZ[20];B[jj]C[a)b(c\\]d]\n(;W[kk])(;W[ll]))\n(;SZ[20];B[aa])",
       {{1, 0, "line 2: variations are not read: a game must be one line of moves"}, {3, 1, ""}}},
      {"a game too long, named by its first line",
       "(;SZ[20])\n(;SZ[20]C[" + std::string(kPsqMaxBytes, 'x') + "])\n(;SZ[20];B[jj])",
       {{1, 0, ""}, {2, 0, "line 2: a game longer than 65536 bytes"}, {3, 1, ""}}},
      {"the last game cut short", "(;SZ[20];B[jj])\n(;SZ[20];B[kk];W[",
       {{1, 1, ""}, {2, 0, "line 2: a value opened with '[' is never closed with ']'"}}},
      {"the last game left open", "(;SZ[20];B[jj])\n(;SZ[20];B[kk]",
       {{1, 1, ""}, {2, 0, "line 2: a game with no closing ')'"}}},
  };
  // clang-format on
  for (const ManyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const std::optional<std::vector<FileGame>> games = ReadSgf(c.text, error);
    ASSERT_TRUE(games.has_value()) << error;
    ASSERT_EQ(games->size(), c.games.size());
    for (size_t i = 0; i < c.games.size(); ++i) {
      const FileGame& game = (*games)[i];
      EXPECT_EQ(game.first_line, c.games[i].first_line) << "game " << i + 1;
      EXPECT_EQ(game.record.moves.size(), c.games[i].moves) << "game " << i + 1;
      EXPECT_EQ(game.fault, c.games[i].fault) << "game " << i + 1;
    }
  }
}

// A file is SGF by its first character, or by its name when that is missing; anything else is .psq.
TEST(GameFile, TellsSgfFromPsqByContentThenByName) {
  struct FileCase {
    const char* name;
    std::string text;
    std::string file_name;
    size_t games;
    std::string error;
  };
  const std::string psq = "Piskvorky 20x20, 11:11, 0\r\n10,10,0\r\n11,10,0\r\nblack\r\nwhite\r\n-1\r\n";
  // clang-format off
  const FileCase cases[] = {
      {"a .psq record", psq, "game.psq", 1, ""},
      {"a .psq record under any name", psq, "game.txt", 1, ""},
      {"SGF under any name", "\r\n (;SZ[20];B[jj])(;SZ[20])", "games.txt", 2, ""},
      {"an .SGF name with no game", "Piskvorky 20x20, 11:11, 0\r\n", "GAMES.SGF",
       0, "line 1: not an SGF game: Piskvorky 20x20, 11:11, 0"},
      {"neither", "hello\n", "games", 0, "line 1: not a 20x20 .psq record"},
      {"SGF after a byte-order mark", "\xEF\xBB\xBF(;SZ[20];B[jj])", "games.txt", 1, ""},
      {"a .psq record after a byte-order mark", "\xEF\xBB\xBF" + psq, "game.psq", 1, ""},
      {"a byte-order mark before neither", "\xEF\xBB\xBFhello\n", "games.sgf", 0,
       "line 1: not an SGF game: hello"},
  };
  // clang-format on
  for (const FileCase& c : cases) {
    std::string error;
    // Blanks and a UTF-8 byte-order mark before the first character are passed over. The extension
    // counts in any case, so GAMES.SGF goes to the SGF reader and fails with its error, while a
    // name without .sgf falls to the .psq reader.
    const std::optional<std::vector<FileGame>> games = ReadGames(c.text, c.file_name, error);
    // A refused file counts as zero games here.
    EXPECT_EQ(games ? games->size() : 0, c.games) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }

  // A .psq record is one game with no opening, its players and moves as the .psq reader gives them.
  std::string error;
  const std::optional<std::vector<FileGame>> games = ReadGames(psq, "game.psq", error);
  ASSERT_TRUE(games.has_value());
  const std::optional<GameRecord> record = ReadPsq(psq, error);
  ASSERT_TRUE(record.has_value());
  FileGame expected;
  expected.record = *record;
  // Equality with a FileGame that holds only the record means every other field (first line,
  // result, ending, opening and fault) is left as a default FileGame has it.
  EXPECT_EQ(games->front(), expected);
}

}  // namespace
}  // namespace quintet
