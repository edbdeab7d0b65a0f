#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "play/board_view.h"
#include "play/game_record.h"
#include "play/match.h"
#include "play/referee.h"

namespace quintet {
namespace {

PlayerCommand Scripted(const char* mode) { return {false, {QUINTET_SCRIPTED_BRAIN_PATH, mode}}; }
PlayerCommand Quintet() { return {false, {QUINTET_ENGINE_PATH}}; }

/// Options for a short game on plain text, its record in a file of the test's own.
PlayOptions ShortGame(PlayerCommand black, PlayerCommand white, const std::string& record_name) {
  PlayOptions options;
  options.black = std::move(black);
  options.white = std::move(white);
  options.limits.turn_ms = 300;
  options.limits.tolerance_ms = 1000;  // roomy, for the sanitizer builds
  options.save_path = (std::filesystem::path(::testing::TempDir()) / record_name).string();
  return options;
}

/// True when this process has no child left, not even one that has ended unreaped.
bool NoChildLeft() { return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(PlayGames, ABrainThatBreaksTheRulesLosesWithTheReasonShown) {
  struct FaultCase {
    const char* mode;
    const char* reason;
  };
  const FaultCase cases[] = {
      {"occupied", "White (scripted_brain occupied) played the taken square a20 (0,0)"},
      {"offboard", "White (scripted_brain offboard) played off the board: 20,3"},
      {"garbage", "White (scripted_brain garbage) sent an unreadable reply: \"I resign?\""},
      {"crash", "White (scripted_brain crash) ended without a move (exit code 3)"},
      {"silent", "White (scripted_brain silent) gave no move within 300 ms"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.mode);
    const PlayOptions options = ShortGame(Scripted("steady"), Scripted(c.mode), "fault.psq");
    std::istringstream no_person;
    std::ostringstream screen;
    SystemClock clock;
    const std::vector<GameSummary> games = PlayGames(options, no_person, screen, clock);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].result, GameResult::kBlackWins);
    EXPECT_EQ(games[0].reason, c.reason);
    EXPECT_NE(screen.str().find(c.reason), std::string::npos);
    ASSERT_EQ(games[0].record.moves.size(), 1u);  // black's first move stands, white's is refused
    EXPECT_TRUE(NoChildLeft());
  }
}

TEST(PlayGames, QuintetBeatsTheScriptedBrainAndTheRecordReadsBack) {
  const PlayOptions options = ShortGame(Quintet(), Scripted("steady"), "complete.psq");
  std::istringstream no_person;
  std::ostringstream screen;
  SystemClock clock;
  const std::vector<GameSummary> games = PlayGames(options, no_person, screen, clock);
  ASSERT_EQ(games.size(), 1u);
  const GameSummary& game = games[0];
  EXPECT_EQ(game.result, GameResult::kBlackWins);
  EXPECT_EQ(game.reason, "Black (pbrain-quintet) wins: five in a row");
  EXPECT_EQ(game.saved_to, options.save_path);
  EXPECT_TRUE(NoChildLeft());

  std::string error;
  const std::optional<GameRecord> saved = ReadPsq(FileText(game.saved_to), error);
  ASSERT_TRUE(saved.has_value()) << error;
  EXPECT_EQ(*saved, game.record);
  EXPECT_EQ(saved->black_name, "pbrain-quintet");
  EXPECT_EQ(saved->white_name, "scripted_brain steady");
  Referee replay;
  for (const RecordedMove& move : saved->moves) {
    ASSERT_EQ(replay.Result(), GameResult::kGoesOn);
    replay.Play(move.square);
  }
  EXPECT_EQ(replay.Result(), GameResult::kBlackWins);
}

TEST(PlayGames, UndoTakesBackThePersonsMoveAndTheBrainsAnswer) {
  // The scripted brain answers TAKEBACK with OK; Quintet does not and is started again with the position.
  for (const PlayerCommand& brain : {Scripted("steady"), Quintet()}) {
    SCOPED_TRACE(brain.command[0]);
    const PlayOptions options = ShortGame({true, {}}, brain, "undo.psq");
    std::istringstream person("j10\nk11\nundo\nundo\nd4\nquit\n");
    std::ostringstream screen;
    SystemClock clock;
    const std::vector<GameSummary> games = PlayGames(options, person, screen, clock);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].reason, "stopped");
    ASSERT_EQ(games[0].record.moves.size(), 2u);
    EXPECT_EQ(games[0].record.moves[0].square, (ProtocolSquare{3, 16}));
    EXPECT_TRUE(NoChildLeft());
  }
}

TEST(PlayGames, ColoursChangeSidesAndEachGameHasItsOwnRecord) {
  PlayOptions options = ShortGame(Scripted("steady"), Scripted("garbage"), "series.psq");
  options.games = 2;
  std::istringstream no_person;
  std::ostringstream screen;
  SystemClock clock;
  const std::vector<GameSummary> games = PlayGames(options, no_person, screen, clock);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].result, GameResult::kBlackWins);  // the garbage brain plays white, then black
  EXPECT_EQ(games[1].result, GameResult::kWhiteWins);
  EXPECT_EQ(games[1].saved_to, RecordPathOfGame(options.save_path, 2));
  EXPECT_EQ(RecordPathOfGame("games/a.psq", 3), "games/a-3.psq");
  EXPECT_EQ(RecordPathOfGame("plain", 2), "plain-2");
}

TEST(PlayGames, ARecordIsContinuedWhenOpenAndReplayedWhenFinished) {
  const GameRecord open{{{{9, 9}, 5}, {{0, 0}, 6}, {{10, 9}, 7}}, "a", "b"};
  PlayOptions options = ShortGame(Scripted("steady"), Scripted("steady"), "continued.psq");
  options.from = open;
  std::istringstream no_person;
  std::ostringstream screen;
  SystemClock clock;
  const std::vector<GameSummary> continued = PlayGames(options, no_person, screen, clock);
  ASSERT_EQ(continued.size(), 1u);
  EXPECT_NE(continued[0].result, GameResult::kGoesOn) << continued[0].reason;
  ASSERT_GT(continued[0].record.moves.size(), 3u);
  EXPECT_EQ(std::vector<RecordedMove>(continued[0].record.moves.begin(), continued[0].record.moves.begin() + 3),
            open.moves);
  EXPECT_EQ(continued[0].record.moves[3].square, (ProtocolSquare{1, 0}));  // white, told the board, goes on

  // A finished game is only shown: no brain is started (these could not be), nothing is saved.
  GameRecord finished = open;
  for (const int32_t x : {11, 12, 13}) {
    finished.moves.push_back({{static_cast<int32_t>(finished.moves.size()), 19}, 0});
    finished.moves.push_back({{x, 9}, 0});
  }
  options = ShortGame({false, {"/nonexistent/brain"}}, {false, {"/nonexistent/brain"}}, "replayed.psq");
  options.from = finished;
  const std::vector<GameSummary> replayed = PlayGames(options, no_person, screen, clock);
  ASSERT_EQ(replayed.size(), 1u);
  EXPECT_EQ(replayed[0].result, GameResult::kBlackWins);
  EXPECT_EQ(replayed[0].reason, "Black (a) wins: five in a row");
  EXPECT_FALSE(std::filesystem::exists(options.save_path));
}

TEST(DrawGameBoard, DrawsCoordinatesStonesAndTheLastMove) {
  Referee referee;
  for (const char* name : {"j11", "k11", "j10", "a1", "t20"}) referee.Play(*ParseTypedSquare(name));
  const std::string expected =
      "    a  b  c  d  e  f  g  h  i  j  k  l  m  n  o  p  q  r  s  t\n"
      "20  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  . [X] 20\n"
      "19  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  19\n"
      "18  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  18\n"
      "17  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  17\n"
      "16  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  16\n"
      "15  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  15\n"
      "14  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  14\n"
      "13  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  13\n"
      "12  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  12\n"
      "11  .  .  .  .  .  .  .  .  .  X  O  .  .  .  .  .  .  .  .  .  11\n"
      "10  .  .  .  .  .  .  .  .  .  X  .  .  .  .  .  .  .  .  .  .  10\n"
      " 9  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .   9\n"
      " 8  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .   8\n"
      " 7  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .   7\n"
      " 6  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .   6\n"
      " 5  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .   5\n"
      " 4  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .   4\n"
      " 3  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .   3\n"
      " 2  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .   2\n"
      " 1  O  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .   1\n"
      "    a  b  c  d  e  f  g  h  i  j  k  l  m  n  o  p  q  r  s  t\n";
  EXPECT_EQ(DrawGameBoard(referee, false), expected);
}

TEST(TypedSquares, NamesAndProtocolCoordinatesBothWork) {
  struct TypedCase {
    const char* text;
    std::optional<ProtocolSquare> square;
  };
  const std::optional<ProtocolSquare> none;
  // clang-format off
  const TypedCase cases[] = {
      {"a20", ProtocolSquare{0, 0}},  {"t1", ProtocolSquare{19, 19}}, {"K10", ProtocolSquare{10, 10}},
      {" h8 ", ProtocolSquare{7, 12}}, {"7,12", ProtocolSquare{7, 12}}, {"19,0", ProtocolSquare{19, 0}},
      {"u1", none}, {"a0", none}, {"a21", none}, {"20,1", none}, {"h", none}, {"", none}, {"8h", none},
  };
  // clang-format on
  for (const TypedCase& c : cases) {
    EXPECT_EQ(ParseTypedSquare(c.text), c.square) << c.text;
    if (c.square) {
      EXPECT_EQ(ParseTypedSquare(SquareName(*c.square)), c.square) << c.text;
    }
  }
}

TEST(Psq, WritesTheGomocupRecordAndReadsItBack) {
  const GameRecord record{{{{9, 9}, 0}, {{10, 9}, 1520}, {{0, 19}, 7}}, "human", "pbrain-quintet"};
  const std::string text = WritePsq(record);
  EXPECT_EQ(text, "Piskvorky 20x20, 11:11, 0\r\n10,10,0\r\n11,10,1520\r\n1,20,7\r\nhuman\r\npbrain-quintet\r\n-1\r\n");
  std::string error;
  EXPECT_EQ(ReadPsq(text, error), std::optional<GameRecord>(record));

  // LF line ends and moves without times are read too; names may be missing.
  const std::optional<GameRecord> bare = ReadPsq("Piskvorky 20x20, 11:11, 0\n10,10\n11,10\n-1\n", error);
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(bare->moves.size(), 2u);
  EXPECT_EQ(bare->black_name, "");
}

TEST(Psq, RefusesWhatIsNoTwentyByTwentyRecord) {
  struct BadCase {
    const char* text;
    const char* error;
  };
  const BadCase cases[] = {
      {"", "line 1: not a 20x20 Piskvorky record"},
      {"Piskvorky 15x15, 8:8, 0\r\n8,8,0\r\n", "line 1: not a 20x20 Piskvorky record"},
      {"Piskvorky 20x20, 11:11, 0\r\n10,10,0\r\n21,3,0\r\n", "line 3: not a move: 21,3,0"},
      {"Piskvorky 20x20, 11:11, 0\r\n0,5,0\r\n", "line 2: not a move: 0,5,0"},
  };
  for (const BadCase& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadPsq(c.text, error).has_value()) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(Referee, AFullBoardWithoutFiveIsADrawAndEndsTheGame) {
  // Pairs of equal stones along each row, shifted by one pair from row to row: no line longer than two.
  std::vector<ProtocolSquare> black;
  std::vector<ProtocolSquare> white;
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = 0; x < 20; ++x) ((x / 2 + y) % 2 == 0 ? black : white).push_back({x, y});
  }
  Referee referee;
  for (size_t i = 0; i < black.size(); ++i) {
    ASSERT_EQ(referee.Play(black[i]), GameResult::kGoesOn);
    const GameResult after = referee.Play(white[i]);
    ASSERT_EQ(after, i + 1 == white.size() ? GameResult::kDraw : GameResult::kGoesOn);
  }
  EXPECT_TRUE(referee.WinningLine().empty());
  EXPECT_TRUE(referee.TakeBack());
  EXPECT_EQ(referee.Result(), GameResult::kGoesOn);
  EXPECT_EQ(referee.ToMove(), WHITE);
}

TEST(Referee, NamesTheWinningLineThroughTheLastMoveFromEndToEnd) {
  struct LineCase {
    std::string name;
    std::vector<ProtocolSquare> black;  // white answers each on row 19, one square apart
    std::vector<ProtocolSquare> line;
  };
  // clang-format off
  const std::vector<LineCase> cases = {
      {"a row closed in its middle", {{3, 4}, {4, 4}, {6, 4}, {7, 4}, {5, 4}},
       {{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}}},
      {"six on a diagonal, against the board's edge", {{0, 5}, {1, 4}, {2, 3}, {4, 1}, {5, 0}, {3, 2}},
       {{5, 0}, {4, 1}, {3, 2}, {2, 3}, {1, 4}, {0, 5}}},
      {"the longer of two lines through the last move", {{8, 9}, {8, 10}, {8, 11}, {9, 8}, {10, 8}, {11, 8},
       {12, 8}, {8, 8}}, {{8, 8}, {9, 8}, {10, 8}, {11, 8}, {12, 8}}},
  };
  // clang-format on
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Referee referee;
    for (size_t i = 0; i < c.black.size(); ++i) {
      EXPECT_TRUE(referee.WinningLine().empty());
      referee.Play(c.black[i]);
      if (i + 1 < c.black.size()) referee.Play({static_cast<int32_t>(2 * i), 19});
    }
    EXPECT_EQ(referee.Result(), GameResult::kBlackWins);
    EXPECT_EQ(referee.WinningLine(), c.line);
    EXPECT_TRUE(referee.TakeBack());
    EXPECT_TRUE(referee.WinningLine().empty());
  }
}

}  // namespace
}  // namespace quintet
