#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fuzz/record_check.h"
#include "game/game_record.h"
#include "game/referee.h"
#include "platform/child_process.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "play/board_view.h"
#include "play/brain.h"
#include "play/match.h"
#include "play/move_advice.h"
#include "support/test_support.h"

namespace quintet {
namespace {

PlayerCommand Scripted(const char* mode) { return {false, {QUINTET_SCRIPTED_BRAIN_PATH, mode}}; }
/// The scripted brain that also logs every line it reads and writes to the file.
PlayerCommand LoggingScripted(const char* mode, const std::string& log) {
  return {false, {QUINTET_SCRIPTED_BRAIN_PATH, mode, "--log", log}};
}
PlayerCommand Quintet() { return {false, {QUINTET_ENGINE_PATH}}; }

/// This run's folder for records: the process id keeps two builds' test runs at the same time apart.
std::filesystem::path RunFolder() {
  return std::filesystem::path(::testing::TempDir()) / ("quintet-play-" + std::to_string(getpid()));
}

/// Removes this run's records once every test has run.
class RecordFolderCleanup final : public ::testing::Environment {
 public:
  void TearDown() override { std::filesystem::remove_all(RunFolder()); }
};
const auto* const kRecordFolderCleanup = ::testing::AddGlobalTestEnvironment(new RecordFolderCleanup);

/// An empty folder of the test's own: records are never overwritten, so each test needs a fresh one.
std::filesystem::path FreshFolder(const std::string& name) {
  const std::filesystem::path folder = RunFolder() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

/// Options for a short game on plain text, its record in a folder of the test's own.
PlayOptions ShortGame(PlayerCommand black, PlayerCommand white, const std::string& record_name) {
  PlayOptions options;
  options.black = std::move(black);
  options.white = std::move(white);
  options.limits.turn_ms = 300;
  options.limits.tolerance_ms = 1000;  // roomy, for the sanitizer builds
  options.save_path = (FreshFolder(record_name) / record_name).string();
  return options;
}

/// True when this process has no child left, not even one that has ended unreaped.
bool NoChildLeft() { return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

/// Plays the options' games with nobody at the keyboard, the screen thrown away and the real clock.
std::vector<GameSummary> PlayUnattended(const PlayOptions& options) {
  std::istringstream no_person;
  std::ostringstream screen;
  SystemClock clock;
  return PlayGames(options, no_person, screen, clock);
}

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
      {"escapes", "White (scripted_brain escapes) sent an unreadable reply: \"zz\""},
      {"crash", "White (scripted_brain crash) ended without a move (exit code 3)"},
      {"silent", "White (scripted_brain silent) gave no move within 300 ms"},
      {"chatter", "White (scripted_brain chatter) gave no move within 300 ms"},
      {"longline", "White (scripted_brain longline) sent a line longer than 65536 bytes"},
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
    EXPECT_EQ(screen.str().find('\x1b'), std::string::npos);  // plain text: no escape of the brain's either
    ASSERT_EQ(games[0].record.moves.size(), 1u);              // black's first move stands, white's is refused
    EXPECT_TRUE(NoChildLeft());
  }
}

TEST(PlayGames, QuintetBeatsTheScriptedBrainAndTheRecordReadsBack) {
  const PlayOptions options = ShortGame(Quintet(), Scripted("steady"), "complete.psq");
  const std::vector<GameSummary> games = PlayUnattended(options);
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

TEST(PlayGames, EveryMoveIsToldUnderTheBoardAndAHintIsShownWithoutBeingPlayed) {
  const PlayOptions options = ShortGame({true, {}}, Scripted("steady"), "hint.psq");
  std::istringstream person("j10\nk10\nhint\nquit\n");
  std::ostringstream screen;
  SystemClock clock;
  const std::vector<GameSummary> games = PlayGames(options, person, screen, clock);
  ASSERT_EQ(games.size(), 1u);
  ASSERT_EQ(games[0].record.moves.size(), 4u);  // the hint is not played
  const std::string text = screen.str();
  EXPECT_NE(text.find("\nBlack j10: a quiet move\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nBlack k10: a quiet move\n"), std::string::npos);
  EXPECT_NE(text.find("\nWhite " + SquareName(games[0].record.moves[1].square) + ": "), std::string::npos);
  const size_t hint = text.find("Hint for Black: ");
  ASSERT_NE(hint, std::string::npos);
  const std::string hint_line = text.substr(hint, text.find('\n', hint) - hint);
  EXPECT_TRUE(hint_line.find(" (") != std::string::npos && hint_line.back() == ')') << hint_line;  // its words
  // Then the line the search expects, from the hint's square on.
  const std::string hint_square = hint_line.substr(16, hint_line.find(' ', 16) - 16);
  EXPECT_NE(text.find("\nLine it expects: " + hint_square + " ", hint), std::string::npos) << text.substr(hint);
  EXPECT_EQ(std::count(text.begin(), text.end(), '?'), 1);  // <?> on the board drawn with the hint
  EXPECT_LT(text.find("<?>"), hint);
}

// The hint's second line: the side to move's proven win, the opponent's with a move that leaves none, or a
// position lost. Black's threat win after 14 moves of a real game, White's turn before it, and record A's
// four-three that White cannot stop.
TEST(HintForSideToMove, SaysAProvenWinWithItsLineOrADefence) {
  const std::vector<ProtocolSquare> game = testing::SquaresNamed("j10 k12 k11 l9 k9 i8 l12 i9 j9 i11 m13 n14 i10 k7");
  const std::optional<PlayHint> win = HintForSideToMove(game);
  ASSERT_TRUE(win);
  EXPECT_EQ(win->text,
            "Hint for Black: j8 (makes an open three at j8\u2013j10)\n"
            "Black wins by force: j8, then l10 after White's j11, then k10 after White's i7, then m10 after White's "
            "h10\n"
            "Searched 7 moves deep\n");
  const std::vector<ProtocolSquare> before(game.begin(), game.end() - 1);
  const std::optional<PlayHint> defence = HintForSideToMove(before, 1);  // at full strength whatever is asked
  ASSERT_TRUE(defence);
  EXPECT_NE(defence->text.find("\nBlack threatens to win by force: "), std::string::npos) << defence->text;
  EXPECT_NE(defence->text.find("after " + SquareName(defence->square) + " the solver finds no forced win for Black"),
            std::string::npos)
      << defence->text;
  const std::optional<PlayHint> lost = HintForSideToMove(
      testing::SquaresNamed("b4 c4 h10 g10 i10 d4 j10 g17 k9 e4 k8 s20 h17 a1 i17 t1 j17 q2 k16 t11 k15"));
  ASSERT_TRUE(lost);
  EXPECT_NE(lost->text.find("\nNo defence found among the "), std::string::npos) << lost->text;
  EXPECT_NE(lost->text.find(" moves tried: Black wins by force: "), std::string::npos) << lost->text;
}

TEST(PlayGames, ColoursChangeSidesAndEachGameHasItsOwnRecord) {
  PlayOptions options = ShortGame(Scripted("steady"), Scripted("garbage"), "series.psq");
  options.games = 2;
  const std::vector<GameSummary> games = PlayUnattended(options);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].result, GameResult::kBlackWins);  // the garbage brain plays white, then black
  EXPECT_EQ(games[1].result, GameResult::kWhiteWins);
  EXPECT_EQ(RecordPathOfGame("games/a.psq", 3), "games/a-3.psq");
  EXPECT_EQ(RecordPathOfGame("plain", 2), "plain-2");
  EXPECT_EQ(RecordPathOfGame("records.d/game", 2), "records.d/game-2");  // a folder's dot is no extension
}

TEST(PlayGames, RecordsOfGamesAndNewStartsShareOneNumberingAndNeverOverwrite) {
  // Two people: black plays a1 to a5, white b1 to b4; "new" saves the game so far first.
  const std::string five = "a1\nb1\na2\nb2\na3\nb3\na4\nb4\na5\n";
  struct NamesCase {
    const char* what;
    int32_t games;
    std::string typed;
    std::vector<std::string> taken;                     // files there before the run
    std::vector<std::pair<std::string, size_t>> saved;  // the names, with the moves each holds
  };
  // clang-format off
  const NamesCase cases[] = {
      {"one game stopped", 1, "a1\nquit\n", {}, {{"r.psq", 1}}},
      {"a new start, then two games", 2, "a1\nnew\n" + five + five, {},
       {{"r.psq", 1}, {"r-2.psq", 9}, {"r-3.psq", 9}}},
      {"names taken before", 2, "a1\nnew\n" + five + five, {"r.psq", "r-3.psq"},
       {{"r-2.psq", 1}, {"r-4.psq", 9}, {"r-5.psq", 9}}},
  };
  // clang-format on
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path folder = FreshFolder("names");
    for (const std::string& name : c.taken) std::ofstream(folder / name) << "not a record";
    PlayOptions options = ShortGame({true, {}}, {true, {}}, "unused");
    options.games = c.games;
    options.save_path = (folder / "r.psq").string();
    std::istringstream people(c.typed);
    std::ostringstream screen;
    SystemClock clock;
    PlayGames(options, people, screen, clock);

    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, c.taken.size() + c.saved.size());
    for (const std::string& name : c.taken) EXPECT_EQ(FileText((folder / name).string()), "not a record") << name;
    for (const auto& [name, moves] : c.saved) {
      std::string error;
      const std::optional<GameRecord> record = ReadPsq(FileText((folder / name).string()), error);
      ASSERT_TRUE(record.has_value()) << name << ": " << error;
      EXPECT_EQ(record->moves.size(), moves) << name;
    }
  }
}

TEST(PlayGames, EachRecordedTimeIsThatMovesOwn) {
  // Two people, 1.5 s over every move: black a1 to a5, white b1 to b4.
  const PlayOptions options = ShortGame({true, {}}, {true, {}}, "times.psq");
  std::istringstream people("a1\nb1\na2\nb2\na3\nb3\na4\nb4\na5\n");
  std::ostringstream screen;
  testing::SteppingClock clock(1500);
  const std::vector<GameSummary> games = PlayGames(options, people, screen, clock);
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].result, GameResult::kBlackWins);
  ASSERT_EQ(games[0].record.moves.size(), 9u);
  for (const RecordedMove& move : games[0].record.moves) EXPECT_EQ(move.milliseconds, 1500);
  const std::string& shown = screen.str();
  EXPECT_NE(shown.find("Black X  human  0:07.5\nWhite O  human  0:06.0\n9 moves"), std::string::npos) << shown;
}

TEST(PlayGames, ABrainLateByLessThanTheToleranceKeepsTheGame) {
  // The slow brain answers after 100 ms, twice the limit: the default tolerance covers that much.
  PlayOptions options = ShortGame(Quintet(), Scripted("slow"), "tolerated.psq");
  options.limits = BrainLimits{};
  options.limits.turn_ms = 50;
  const std::vector<GameSummary> games = PlayUnattended(options);
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].reason, "Black (pbrain-quintet) wins: five in a row");
  const std::vector<RecordedMove>& moves = games[0].record.moves;
  ASSERT_GE(moves.size(), 9u);
  for (size_t i = 1; i < moves.size(); i += 2) EXPECT_GE(moves[i].milliseconds, 100) << "move " << i + 1;
}

TEST(PlayGames, WithAMatchTimeEachMoveIsToldTheTimeLeft) {
  const std::string log = (FreshFolder("match") / "white.log").string();
  PlayOptions options = ShortGame(Quintet(), LoggingScripted("slow", log), "match.psq");
  options.limits.match_ms = 60000;
  const std::vector<GameSummary> games = PlayUnattended(options);
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].result, GameResult::kBlackWins) << games[0].reason;

  std::vector<int64_t> told;
  std::ifstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("< INFO time_left ", 0) == 0) told.push_back(std::stoll(line.substr(17)));
  }
  // White is told the match time less what its moves so far took (each at least 100 ms).
  const std::vector<RecordedMove>& moves = games[0].record.moves;
  ASSERT_EQ(told.size(), moves.size() / 2);
  int64_t left = options.limits.match_ms;
  for (size_t i = 0; i < told.size(); ++i) {
    EXPECT_EQ(told[i], left) << "white's move " << i + 1;
    left -= moves[2 * i + 1].milliseconds;
  }
}

/// The real clock, until it is told to stall as a suspended or starved program does: then its next
/// reading but one waits until a line appears in a file and comes an hour late.
class StallingClock final : public Clock {
 public:
  uint32_t TickCount() override {
    if (readings_to_stall_ > 0 && --readings_to_stall_ == 0) {
      for (int i = 0; i < 3000 && FileText(stall_until_in_).find(stall_until_) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      late_ms_ += 3600 * 1000;
    }
    return real_.TickCount() + late_ms_;
  }
  void Sleep(int32_t milliseconds) override { real_.Sleep(milliseconds); }

  void StallAfterNextReading(const std::string& line, const std::string& file) {
    readings_to_stall_ = 2;
    stall_until_ = line;
    stall_until_in_ = file;
  }

 private:
  SystemClock real_;
  int32_t readings_to_stall_ = 0;
  std::string stall_until_;
  std::string stall_until_in_;
  uint32_t late_ms_ = 0;
};

TEST(Brain, AReplyWaitingInThePipeAtTheDeadlineIsTaken) {
  // The move is asked for, the brain answers, and only then does this program look at the clock again,
  // an hour on: the reply came in time, and is taken.
  const std::string log = (FreshFolder("stalled") / "brain.log").string();
  StallingClock clock;
  BrainLimits limits;
  limits.turn_ms = 300;
  Brain brain(LoggingScripted("steady", log).command, limits, clock);
  std::string fault;
  ASSERT_TRUE(brain.Start(fault)) << fault;
  clock.StallAfterNextReading("> 0,0\n", log);
  const BrainAnswer answer = brain.Move({}, true, 0, nullptr);
  EXPECT_EQ(answer.fault, "");
  EXPECT_EQ(answer.square, (std::optional<ProtocolSquare>(ProtocolSquare{0, 0})));
  EXPECT_GE(answer.milliseconds, 3600 * 1000);
  brain.Stop();
}

TEST(MatchSummary, NamesEachPlayersWinsLossesAndDrawsThenTheColours) {
  struct SummaryCase {
    PlayerCommand first;
    PlayerCommand second;
    int32_t games;
    std::vector<GameResult> results;
    const char* text;
  };
  using R = GameResult;
  const SummaryCase cases[] = {
      {Quintet(),
       Scripted("steady"),
       4,
       {R::kBlackWins, R::kBlackWins, R::kWhiteWins, R::kDraw},
       "4 games: pbrain-quintet won 1, lost 2, drew 1; scripted_brain steady won 2, lost 1, drew 1\n"
       "By colour: black won 2, white won 1, drawn 1\n"},
      {Quintet(),
       Quintet(),
       4,
       {R::kWhiteWins, R::kGoesOn},
       "2 of 4 games: pbrain-quintet (black in game 1) won 0, lost 1, drew 0; "
       "pbrain-quintet (white in game 1) won 1, lost 0, drew 0\n"
       "By colour: black won 0, white won 1, drawn 0, unfinished 1\n"},
  };
  for (const SummaryCase& c : cases) {
    PlayOptions options;
    options.black = c.first;
    options.white = c.second;
    options.games = c.games;
    std::vector<GameSummary> games(c.results.size());
    for (size_t i = 0; i < games.size(); ++i) games[i].result = c.results[i];
    EXPECT_EQ(MatchSummary(options, games), c.text);
  }
}

TEST(PlayGames, ARecordIsContinuedWhenOpenAndReplayedWhenFinished) {
  const GameRecord open{{{{9, 9}, 5}, {{0, 0}, 6}, {{10, 9}, 7}}, "a", "b"};
  PlayOptions options = ShortGame(Scripted("steady"), Scripted("steady"), "continued.psq");
  options.from = open;
  const std::vector<GameSummary> continued = PlayUnattended(options);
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
  const std::vector<GameSummary> replayed = PlayUnattended(options);
  ASSERT_EQ(replayed.size(), 1u);
  EXPECT_EQ(replayed[0].result, GameResult::kBlackWins);
  EXPECT_EQ(replayed[0].reason, "Black (a) wins: five in a row");
  EXPECT_FALSE(std::filesystem::exists(options.save_path));
}

TEST(PlayGames, ABrainToldTheWholePositionCompletesItsOwnFive) {
  // Both sides have four on the top rows and white is to move: told the board with its own stones as its
  // own, white makes five at e15 (4,5); with the colours the wrong way round it would block black at e20.
  const GameRecord fours{{{{0, 0}, 0},
                          {{0, 5}, 0},
                          {{1, 0}, 0},
                          {{1, 5}, 0},
                          {{2, 0}, 0},
                          {{2, 5}, 0},
                          {{3, 0}, 0},
                          {{3, 5}, 0},
                          {{10, 10}, 0}},
                         "a",
                         "b"};
  PlayOptions options = ShortGame(Scripted("five"), Scripted("five"), "fours.psq");
  options.from = fours;
  const std::vector<GameSummary> games = PlayUnattended(options);
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].reason, "White (scripted_brain five) wins: five in a row");
  ASSERT_EQ(games[0].record.moves.size(), 10u);
  EXPECT_EQ(games[0].record.moves[9].square, (ProtocolSquare{4, 5}));
}

TEST(PlayGames, ABrainNamedLikeAMoveHasARecordThatReadsBack) {
  // A brain run as ./5stone: its name as it is would read as a move.
  const std::filesystem::path folder = FreshFolder("5stone");
  std::filesystem::create_symlink(QUINTET_SCRIPTED_BRAIN_PATH, folder / "5stone");
  PlayOptions options = ShortGame(Quintet(), {false, {(folder / "5stone").string(), "steady"}}, "named.psq");
  const std::vector<GameSummary> games = PlayUnattended(options);
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].reason, "Black (pbrain-quintet) wins: five in a row");
  std::string error;
  const std::optional<GameRecord> saved = ReadPsq(FileText(games[0].saved_to), error);
  ASSERT_TRUE(saved.has_value()) << error;
  EXPECT_EQ(saved->moves, games[0].record.moves);
  EXPECT_EQ(saved->white_name, "_5stone steady");
}

/// True while the process runs; a zombie that nobody has reaped yet counts as ended.
bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  for (int i = 0; i < 3 && stat >> field; ++i) {
  }
  return stat && field != "Z";
}

/// Reads the program's output until a line that starts with the text; false when none comes.
bool WaitForLine(ChildProcess& program, const std::string& start) {
  for (std::optional<std::string> line; (line = program.ReadLine(std::chrono::seconds(30)));) {
    if (line->rfind(start, 0) == 0) return true;
  }
  return false;
}

/// The process id that a scripted brain writes to its file once it runs; 0 when none comes in time.
pid_t PidFromFile(const std::string& path) {
  for (int i = 0; i < 1000; ++i) {
    const std::string text = FileText(path);
    if (!text.empty() && text.back() == '\n') return static_cast<pid_t>(std::stol(text));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

TEST(QuintetPlay, AStopSignalSavesTheGameSoFarAndLeavesNoBrain) {
  struct SignalCase {
    const char* what;
    int signal_number;
    const char* black;        // "human" or the scripted brain's mode
    const char* white;        // the scripted brain's mode
    const char* waiting_for;  // the line after which the signal comes; none: once white has started
    size_t moves;
  };
  const SignalCase cases[] = {
      {"Ctrl-C at a person's turn", SIGINT, "human", "steady", "Move 3, ", 2},
      {"a hang-up at a person's turn", SIGHUP, "human", "steady", "Move 3, ", 2},
      {"termination while a brain thinks", SIGTERM, "steady", "silent", "Move 2, ", 1},
      {"Ctrl-C while a brain starts", SIGINT, "steady", "slowstart", nullptr, 0},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path folder = FreshFolder("stopped");
    const std::string pid_files[2] = {(folder / "black.pid").string(), (folder / "white.pid").string()};
    const std::string record = (folder / "stopped.psq").string();
    const std::string brain = QUINTET_SCRIPTED_BRAIN_PATH;
    const std::string black = c.black == std::string("human") ? "human" : brain + " " + c.black + " " + pid_files[0];
    const std::string white = brain + " " + c.white + " " + pid_files[1];
    ChildProcess play({QUINTET_PLAY_PATH, "--black", black, "--white", white, "--time", "20000", "--save", record});
    ASSERT_TRUE(play.Started());
    if (c.black == std::string("human")) play.SendLine("j10");
    if (c.waiting_for) {
      ASSERT_TRUE(WaitForLine(play, c.waiting_for));
    } else {
      ASSERT_NE(PidFromFile(pid_files[1]), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // into the read that waits
    ASSERT_TRUE(play.Signal(c.signal_number));
    EXPECT_EQ(play.WaitForExit(std::chrono::seconds(20)), 128 + c.signal_number);
    EXPECT_EQ(play.EndingSignal(), c.signal_number);  // ended by the signal itself, so a shell loop stops too

    std::string error;
    const std::optional<GameRecord> saved = ReadPsq(FileText(record), error);
    ASSERT_TRUE(saved.has_value()) << error;
    EXPECT_EQ(saved->moves.size(), c.moves);
    for (const std::string& pid_file : pid_files) {
      if (!std::filesystem::exists(pid_file)) continue;
      const pid_t pid = PidFromFile(pid_file);
      for (int i = 0; i < 200 && Running(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_FALSE(Running(pid)) << pid_file;
    }
  }
}

TEST(QuintetPlay, AHangUpThatTheStarterIgnoresStaysIgnored) {
  // Started as nohup starts it: the game goes on through the hang-up and ends when the person quits.
  const std::filesystem::path folder = FreshFolder("nohup");
  const std::string record = (folder / "nohup.psq").string();
  const std::string white = std::string(QUINTET_SCRIPTED_BRAIN_PATH) + " steady";
  ChildProcess play({"sh", "-c", "trap '' HUP; exec \"$0\" \"$@\"", QUINTET_PLAY_PATH, "--black", "human", "--white",
                     white, "--time", "20000", "--save", record});
  ASSERT_TRUE(play.Started());
  play.SendLine("j10");
  ASSERT_TRUE(WaitForLine(play, "Move 3, "));
  ASSERT_TRUE(play.Signal(SIGHUP));
  play.SendLine("k11");
  EXPECT_TRUE(WaitForLine(play, "Move 5, "));
  play.SendLine("quit");
  EXPECT_EQ(play.WaitForExit(std::chrono::seconds(20)), 0);
  EXPECT_EQ(play.EndingSignal(), 0);
  std::string error;
  const std::optional<GameRecord> saved = ReadPsq(FileText(record), error);
  ASSERT_TRUE(saved.has_value()) << error;
  EXPECT_EQ(saved->moves.size(), 4u);
}

TEST(QuintetPlay, StrongNamesTheBrainThatPlaysStrongBesideIt) {
  const std::filesystem::path folder = FreshFolder("strong");
  const std::string record = (folder / "strong.psq").string();
  ChildProcess play({QUINTET_PLAY_PATH, "--black", "strong", "--white", "human", "--plain", "--save", record});
  ASSERT_TRUE(play.Started());
  ASSERT_TRUE(WaitForLine(play, "Move 2, "));  // the brain opened
  play.SendLine("quit");
  EXPECT_EQ(play.WaitForExit(std::chrono::seconds(20)), 0);
  std::string error;
  const std::optional<GameRecord> saved = ReadPsq(FileText(record), error);
  ASSERT_TRUE(saved.has_value()) << error;
  EXPECT_EQ(saved->black_name, "pbrain-quintet-strong");
  EXPECT_EQ(saved->moves.size(), 1u);
}

/// What a program writes to one of its streams (the other thrown away) and its exit code.
std::pair<std::string, int> RunForStream(const std::vector<std::string>& command, bool standard_output) {
  std::vector<std::string> argv = {
      "sh", "-c", standard_output ? "exec \"$0\" \"$@\" 2>/dev/null" : "exec \"$0\" \"$@\" 2>&1 >/dev/null"};
  argv.insert(argv.end(), command.begin(), command.end());
  ChildProcess program(argv);
  if (!program.Started()) return {"not started", -1};
  std::string text = program.ReadAll(std::chrono::seconds(30));
  return {text, program.WaitForExit(std::chrono::seconds(5))};
}

TEST(CommandLine, HelpGoesToStandardOutputAndAUsageErrorToStandardErrorWithStatus2) {
  const std::filesystem::path folder = FreshFolder("fifo");
  const std::string fifo = (folder / "game.psq").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string record = (folder / "opening.psq").string();
  std::ofstream(record) << "Piskvorky 20x20, 11:11, 0\n10,10,0\n-1\n";
  struct CommandCase {
    std::vector<std::string> command;
    bool on_standard_output;
    std::string starts_with;
    int status;
  };
  const std::string play = QUINTET_PLAY_PATH;
  const std::string bench = QUINTET_BENCH_PATH;
  const CommandCase cases[] = {
      {{play, "--help"}, true, "usage: quintet-play ", 0},
      {{play, "--colour", "on"}, false, "quintet-play: unknown option --colour\nusage: quintet-play ", 2},
      {{play, "--time", "soon"}, false, "quintet-play: --time needs a number, not soon\nusage: ", 2},
      {{play, "--from", fifo}, false, "quintet-play: " + fifo + ": a named pipe, not a file\nusage: ", 2},
      {{play, "--from", record, "--from", fifo}, false, "quintet-play: " + fifo + ": a named pipe, not a file\n", 2},
      {{play, "--time=soon"}, false, "quintet-play: --time needs a number, not soon\nusage: ", 2},
      {{bench, "--help"}, true, "usage: quintet-bench ", 0},
      {{bench, "--fast"}, false, "quintet-bench: unknown option --fast\nusage: quintet-bench ", 2},
      {{bench, "--positions"}, false, "quintet-bench: --positions needs a file\nusage: ", 2},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.command[0] + " " + c.command[1]);
    const auto [wanted, wanted_status] = RunForStream(c.command, c.on_standard_output);
    EXPECT_EQ(wanted.substr(0, c.starts_with.size()), c.starts_with);
    EXPECT_EQ(wanted_status, c.status);
    const auto [other, other_status] = RunForStream(c.command, !c.on_standard_output);
    EXPECT_EQ(other, "");
    EXPECT_EQ(other_status, c.status);
  }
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

TEST(Psq, AFileOfGigabytesIsRefusedWithoutBeingRead) {
  const std::string path = (FreshFolder("huge") / "huge.psq").string();
  std::ofstream(path) << "Piskvorky 20x20, 11:11, 0\r\n";
  std::filesystem::resize_file(path, uint64_t{4} << 30);  // sparse: no disk is used
  std::string error;
  EXPECT_EQ(ReadSmallFile(path, kPsqMaxBytes, error), std::nullopt);
  EXPECT_EQ(error, "larger than 65536 bytes");
  std::filesystem::remove(path);
}

TEST(Psq, TheRecordFuzzersSeedsKeepItsPromises) {
  size_t seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QUINTET_RECORD_CORPUS_DIR)) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(fuzz::CheckRecord(FileText(entry.path().string())), "");
    EXPECT_EQ(fuzz::CheckSgf(FileText(entry.path().string())), "");
    ++seeds;
  }
  EXPECT_GE(seeds, 5u);
}

}  // namespace
}  // namespace quintet
