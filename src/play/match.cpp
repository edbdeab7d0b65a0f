/*
 * Runs quintet-play's games. PlayGames builds one Game per round, giving the second player black
 * in even games, and a single RecordSaver numbers every record saved in the run. A Game seats a
 * person or a Brain on each side and loads any opening moves into its Referee. It replays a record
 * that is already decided; otherwise it loops, drawing the board and then taking a typed line or a
 * brain's answer, until the referee or a forfeit ends the game, a stop signal comes or the person
 * quits. Finish fills the summary from the referee's moves and move_ms_, which must stay the same
 * length, and saves the record.
 */
#include "play/match.h"

#include <cstdio>
#include <memory>

#include "game/colours.h"
#include "game/shown_text.h"
#include "platform/files.h"
#include "platform/stop_signals.h"
#include "play/board_view.h"
#include "play/move_advice.h"

namespace quintet {
namespace {

constexpr int32_t kReplayPauseMs = 500;
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
constexpr std::string_view kHelp = "Type a square (h8, or x,y from 0 to 19), hint, undo, new, quit or help.\n";
constexpr size_t kTypedLimit = 256;  // the rest of a longer typed line is dropped
constexpr int32_t kNameTries = 100000;

std::string ClockText(int64_t ms) {
  // Negative times, such as a match clock already overrun, show as 0:00.0. For example 65432 ms
  // gives 1 minute, 65 % 60 = 5 seconds and 654 % 10 = 4 tenths: "1:05.4".
  if (ms < 0) ms = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms / 100 % 10));
  return text;
}

std::string PlayerName(const PlayerCommand& player) { return player.human ? "human" : CommandName(player.command); }

/// The player's name as the screen shows it.
std::string ShownPlayerName(const PlayerCommand& player) { return ShownText(PlayerName(player)); }

/// One typed line without its end, at most kTypedLimit bytes of it; false when input has ended first.
bool ReadTypedLine(std::istream& input, std::string& line) {
  line.clear();
  bool any = false;
  // The line is read byte by byte to its end, so the part past kTypedLimit is consumed and dropped
  // rather than left for the next read. A last line without a newline still counts; a CR is kept
  // here and removed by HumanTurn.
  for (int c = input.get(); c != std::char_traits<char>::eof(); c = input.get()) {
    if (c == '\n') return true;
    any = true;
    if (line.size() < kTypedLimit) line += static_cast<char>(c);
  }
  return any;
}

/// One side of the board while a game is played.
struct Seat {
  bool human = true;
  std::unique_ptr<Brain> brain;
  std::string name;  // as the record holds it
  // The thinking time charged to this side: a brain's reported milliseconds, or for a person the
  // time from the prompt to the typed line.
  int64_t used_ms = 0;

  /// The name as the screen shows it: a record's or a command line's text cannot drive the terminal.
  std::string Shown() const { return ShownText(name); }
};

/// One game from its opening moves to its end.
class Game {
 public:
  Game(const PlayOptions& options, const PlayerCommand& black, const PlayerCommand& white, RecordSaver& saver,
       std::istream& input, std::ostream& output, Clock& clock)
      : options_(options), saver_(saver), input_(input), output_(output), clock_(clock) {
    // seats_[0] is always black and seats_[1] white. Brains are only created here; their processes
    // start in StartBrains.
    const PlayerCommand* commands[2] = {&black, &white};
    for (int32_t side = 0; side < 2; ++side) {
      Seat& seat = seats_[side];
      seat.human = commands[side]->human;
      if (!seat.human) seat.brain = std::make_unique<Brain>(commands[side]->command, options.limits, clock);
      seat.name = PlayerName(*commands[side]);
    }
  }

  ~Game() {
    // Every brain is stopped whenever the Game goes away, whether the game ended, was quit or was
    // stopped.
    for (Seat& seat : seats_) {
      if (seat.brain) seat.brain->Stop();
    }
  }

  /// Plays the game; false when the person asked to stop playing altogether.
  bool Play(GameSummary& summary) {
    // A record that cannot be loaded ends this game but not the run: summary.reason is set, the
    // result stays kGoesOn and nothing is saved.
    if (!LoadOpening(summary)) return true;
    // A record that is already decided is only shown. No brain is started and Finish is not
    // called, so no new record is written.
    if (referee_.Result() != GameResult::kGoesOn) {
      Replay(summary);
      return true;
    }
    StartBrains();
    bool go_on = true;
    // Both checks are needed: result_ changes on a forfeit, and the referee's result changes on
    // five in a row or a full board.
    while (result_ == GameResult::kGoesOn && referee_.Result() == GameResult::kGoesOn) {
      if (StopSignal() != 0) {
        reason_ = "stopped";
        go_on = false;
        break;
      }
      Draw();
      const int32_t side = referee_.ToMove() == BLACK ? 0 : 1;
      if (seats_[side].human) {
        go_on = HumanTurn(side, summary);
        if (!go_on) break;
      } else {
        BrainTurn(side);
      }
    }
    // A forfeit's result takes precedence over the position's.
    if (result_ == GameResult::kGoesOn) result_ = referee_.Result();
    if (reason_.empty()) reason_ = ReasonOfResult();
    if (go_on) Draw();
    Finish(summary);
    return go_on;
  }

 private:
  bool LoadOpening(GameSummary& summary) {
    if (!options_.from) return true;
    for (const RecordedMove& move : options_.from->moves) {
      // Loading stops at a move on a taken square or at any move after the position is already
      // decided. The move number in the message counts from 1, using move_ms_, which holds one
      // entry per move loaded so far.
      if (referee_.Result() != GameResult::kGoesOn || !referee_.IsFree(move.square)) {
        summary.reason = "the record's move " + std::to_string(move_ms_.size() + 1) + " (" + SquareName(move.square) +
                         ") cannot be played";
        output_ << summary.reason << "\n";
        return false;
      }
      referee_.Play(move.square);
      move_ms_.push_back(move.milliseconds);
    }
    return true;
  }

  /// Shows a finished game from its record, move by move on a terminal, under the record's names.
  void Replay(GameSummary& summary) {
    if (!options_.from->black_name.empty()) seats_[0].name = options_.from->black_name;
    if (!options_.from->white_name.empty()) seats_[1].name = options_.from->white_name;
    // On a terminal the record is played again from an empty board with a pause after each move. A
    // stop signal breaks off this showing, and the result is then taken from the moves shown so
    // far.
    if (options_.live) {
      const std::vector<ProtocolSquare> moves = referee_.Moves();
      referee_ = Referee();
      for (const ProtocolSquare square : moves) {
        if (StopSignal() != 0) break;
        referee_.Play(square);
        Draw();
        clock_.Sleep(kReplayPauseMs);
      }
    }
    result_ = referee_.Result();
    reason_ = ReasonOfResult();
    Draw();
    summary.result = result_;
    summary.reason = reason_;
    summary.record = *options_.from;
    output_ << reason_ << "\n";
  }

  void StartBrains() {
    for (int32_t side = 0; side < 2; ++side) {
      std::string fault;
      if (seats_[side].brain && !seats_[side].brain->Start(fault)) Forfeit(side, fault);
    }
  }

  void Forfeit(int32_t side, const std::string& fault) {
    // A brain that a stop signal keeps from starting or answering has done nothing wrong.
    if (result_ != GameResult::kGoesOn || StopSignal() != 0) return;
    // Black (side 0) forfeiting makes white the winner. Only the first forfeit counts, because of
    // the check above.
    result_ = side == 0 ? GameResult::kWhiteWins : GameResult::kBlackWins;
    reason_ = std::string(ColourName(side == 0 ? BLACK : WHITE)) + " (" + seats_[side].Shown() + ") " + fault;
  }

  void BrainTurn(int32_t side) {
    Seat& seat = seats_[side];
    // Without a match time this difference is meaningless; Brain only sends it when a match time
    // is set.
    const int64_t time_left = options_.limits.match_ms - seat.used_ms;
    const ThinkingTick tick = [this, &seat](int32_t elapsed) {
      if (!options_.live) return;
      output_ << "\r" << seat.Shown() << " thinks " << ClockText(elapsed) << "\x1b[K" << std::flush;
    };
    const BrainAnswer answer = seat.brain->Move(referee_.Moves(), side == 0, time_left, tick);
    if (options_.live) output_ << "\r\x1b[K" << std::flush;
    // A stopped answer charges no time and plays nothing; the next loop check then sees the
    // signal.
    if (answer.stopped) return;
    // Time is charged even when the answer carries a fault.
    seat.used_ms += answer.milliseconds;
    if (!answer.square) return Forfeit(side, answer.fault);
    if (!referee_.IsFree(*answer.square)) {
      return Forfeit(side, "played the taken square " + SquareName(*answer.square) + " (" +
                               std::to_string(answer.square->x) + "," + std::to_string(answer.square->y) + ")");
    }
    // With a 60000 ms match and a 1000 ms tolerance, the side loses once its total passes 61000
    // ms. The move that crosses the limit is not played.
    if (options_.limits.match_ms > 0 && seat.used_ms > options_.limits.match_ms + options_.limits.tolerance_ms) {
      return Forfeit(side, "ran out of match time");
    }
    referee_.Play(*answer.square);
    move_ms_.push_back(answer.milliseconds);
  }

  bool HumanTurn(int32_t side, GameSummary& summary) {
    const uint32_t asked = clock_.TickCount();
    output_ << ColourName(referee_.ToMove()) << " to move: " << std::flush;
    std::string line;
    if (!ReadTypedLine(input_, line)) {
      output_ << "\n";
      reason_ = "stopped";
      return false;
    }
    // TickCount is unsigned, so the difference stays correct across a wrap of the counter. Time
    // spent on help, hint or a mistyped line is charged as well.
    const auto thought = static_cast<int32_t>(clock_.TickCount() - asked);
    seats_[side].used_ms += thought;
    // Removes the CR of input that uses CRLF line ends, so that "quit\r" still matches.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "quit" || line == "q") {
      reason_ = "stopped";
      return false;
    }
    if (line == "help" || line == "?") {
      message_ = std::string(kHelp);
    } else if (line == "hint") {
      hint_ = HintForSideToMove(referee_.Moves());
      if (hint_) message_ = hint_->text;
    } else if (line == "undo" || line == "u") {
      Undo();
    } else if (line == "new" || line == "n") {
      NewGame(summary);
    } else if (const std::optional<ProtocolSquare> square = ParseTypedSquare(line)) {
      if (referee_.IsFree(*square)) {
        referee_.Play(*square);
        move_ms_.push_back(thought);
      } else {
        message_ = SquareName(*square) + " is taken.\n";
      }
    } else {
      // The typed text is shown through ShownText, so that what was typed cannot drive the
      // terminal when it is echoed.
      const std::string typed = ShownText(line, kQuotedCharacters);
      message_ = "\"" + typed + "\" is no square. " + std::string(kHelp);
    }
    return true;
  }

  /// Takes back the last move, and the brains' moves before it, so that a person is to move again.
  void Undo() {
    if (referee_.Moves().empty()) {
      message_ = "Nothing to undo.\n";
      return;
    }
    const std::vector<ProtocolSquare> before = referee_.Moves();
    // Moves are taken back until a person is to move or the board is empty. For example, with a
    // person as black and a brain as white after four moves, white's 4th and then black's 3rd move
    // are taken back. Two people undo one move each time.
    do {
      referee_.TakeBack();
      move_ms_.pop_back();
    } while (!referee_.Moves().empty() && !seats_[referee_.ToMove() == BLACK ? 0 : 1].human);
    // The brains get the position from before the undo along with the new move count, so that each
    // one can take back to that count or be started afresh.
    TellBrains(before);
  }

  void TellBrains(const std::vector<ProtocolSquare>& before) {
    for (int32_t side = 0; side < 2; ++side) {
      std::string fault;
      if (seats_[side].brain && !seats_[side].brain->TakeBackTo(before, referee_.Moves().size(), fault)) {
        Forfeit(side, fault);
      }
    }
  }

  void NewGame(GameSummary& summary) {
    // An empty game is not saved. An abandoned game is saved with result kGoesOn, so Finish prints
    // nothing and the message reports where it went; the summary is overwritten when this game
    // later finishes.
    if (!referee_.Moves().empty()) {
      reason_ = "abandoned for a new game";
      Finish(summary);
      message_ = summary.saved_to.empty() ? "The last game could not be saved.\n"
                                          : "The last game is saved to " + summary.saved_to + ".\n";
    }
    referee_ = Referee();
    move_ms_.clear();
    reason_.clear();
    for (int32_t side = 0; side < 2; ++side) {
      seats_[side].used_ms = 0;
      std::string fault;
      if (seats_[side].brain && !seats_[side].brain->NewGame(fault)) Forfeit(side, fault);
    }
  }

  std::string ReasonOfResult() const {
    switch (result_) {
      case GameResult::kBlackWins: return "Black (" + seats_[0].Shown() + ") wins: five in a row";
      case GameResult::kWhiteWins: return "White (" + seats_[1].Shown() + ") wins: five in a row";
      case GameResult::kDraw: return "Draw: the board is full";
      case GameResult::kGoesOn: break;
    }
    return "";
  }

  void Draw() {
    if (options_.live) output_ << kClearScreen;
    // A hint is marked on this one drawing only and is then cleared.
    output_ << DrawGameBoard(referee_, options_.colour, hint_ ? std::optional(hint_->square) : std::nullopt);
    output_ << LastMoveLine(referee_.Moves());
    hint_.reset();
    const std::vector<ProtocolSquare>& moves = referee_.Moves();
    for (int32_t side = 0; side < 2; ++side) {
      output_ << (side == 0 ? "Black X  " : "White O  ") << seats_[side].Shown() << "  "
              << ClockText(seats_[side].used_ms);
      if (options_.limits.match_ms > 0)
        output_ << "  left " << ClockText(options_.limits.match_ms - seats_[side].used_ms);
      output_ << "\n";
    }
    // A forfeit also ends the game here, even though the position could still go on.
    const bool goes_on = result_ == GameResult::kGoesOn && referee_.Result() == GameResult::kGoesOn;
    if (goes_on) {
      output_ << "Move " << moves.size() + 1;
    } else {
      output_ << moves.size() << " moves";
    }
    if (!moves.empty()) output_ << ", last " << SquareName(moves.back());
    if (goes_on) {
      const int32_t side = referee_.ToMove() == BLACK ? 0 : 1;
      output_ << ", " << ColourName(referee_.ToMove()) << " (" << seats_[side].Shown() << ") to move";
    }
    output_ << "\n" << message_ << std::flush;  // seen at once, through a pipe too
    message_.clear();
  }

  /// Fills the summary, saves the record and shows the outcome.
  void Finish(GameSummary& summary) {
    summary.result = result_;
    summary.reason = reason_;
    summary.record.black_name = seats_[0].name;
    summary.record.white_name = seats_[1].name;
    summary.record.moves.clear();
    for (size_t i = 0; i < referee_.Moves().size(); ++i)
      summary.record.moves.push_back({referee_.Moves()[i], move_ms_[i]});
    summary.saved_to = saver_.Save(summary.record);
    // Games abandoned for a new one are saved without a word here.
    if (result_ != GameResult::kGoesOn || reason_ == "stopped") {
      output_ << reason_ << "\n";
      output_ << (summary.saved_to.empty() ? "The record could not be saved." : "Record saved to " + summary.saved_to)
              << "\n";
    }
  }

  const PlayOptions& options_;
  RecordSaver& saver_;
  std::istream& input_;
  std::ostream& output_;
  Clock& clock_;
  Seat seats_[2];
  Referee referee_;
  std::vector<int32_t> move_ms_;
  GameResult result_ = GameResult::kGoesOn;
  std::string reason_;
  std::string message_;
  std::optional<PlayHint> hint_;  // shown on the next drawing of the board, then gone
};

}  // namespace

std::string RecordPathOfGame(const std::string& path, int32_t game) {
  // "games/a.psq" numbered 3 gives "games/a-3.psq". In "dir.v/file" the dot comes before the last
  // slash, so the result is "dir.v/file-3".
  if (game <= 1) return path;
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  std::string numbered = has_extension ? path.substr(0, dot) : path;
  numbered += '-';
  numbered += std::to_string(game);
  if (has_extension) numbered += path.substr(dot);
  return numbered;
}

std::string RecordSaver::Save(const GameRecord& record) {
  const std::string text = WritePsq(record);
  for (int32_t tries = 0; tries < kNameTries; ++tries) {
    // next_ persists across calls, so records continue one numbering through the whole run. Names
    // already on disk are skipped, a write failure gives up at once, and after kNameTries taken
    // names the result is empty.
    const std::string path = RecordPathOfGame(path_, next_++);
    switch (WriteNewFile(path, text)) {
      case NewFile::kWritten: return path;
      case NewFile::kTaken: continue;
      case NewFile::kFailed: return "";
    }
  }
  return "";
}

std::vector<GameSummary> PlayGames(const PlayOptions& options, std::istream& input, std::ostream& output,
                                   Clock& clock) {
  std::vector<GameSummary> summaries;
  RecordSaver saver(options.save_path);
  for (int32_t game = 1; game <= options.games && StopSignal() == 0; ++game) {
    // Game 2, 4 ... swap colours: the --white player then plays black.
    const bool swapped = game % 2 == 0;
    Game play(options, swapped ? options.white : options.black, swapped ? options.black : options.white, saver, input,
              output, clock);
    summaries.emplace_back();
    const bool go_on = play.Play(summaries.back());
    if (!go_on) break;
  }
  return summaries;
}

std::string MatchSummary(const PlayOptions& options, const std::vector<GameSummary>& games) {
  std::string names[2] = {ShownPlayerName(options.black), ShownPlayerName(options.white)};
  // Two players with the same command would be indistinguishable in the summary, so each name is
  // marked with its colour in game 1.
  if (names[0] == names[1]) {
    names[0] += " (black in game 1)";
    names[1] += " (white in game 1)";
  }
  int32_t wins[2] = {};
  int32_t losses[2] = {};
  // Counted by the numeric value of GameResult, for all four results including unfinished games.
  int32_t by_colour[4] = {};  // indexed by GameResult
  for (size_t game = 0; game < games.size(); ++game) {
    const GameResult result = games[game].result;
    ++by_colour[static_cast<int32_t>(result)];
    if (result != GameResult::kBlackWins && result != GameResult::kWhiteWins) continue;
    // Index 0 is game 1, where the --black player has black, so game % 2 is the index of the
    // player holding black. Index 1 (game 2) gives 1, the --white player.
    const size_t black = game % 2;  // the first player has black in the odd games
    const size_t winner = result == GameResult::kBlackWins ? black : 1 - black;
    ++wins[winner];
    ++losses[1 - winner];
  }
  const int32_t draws = by_colour[static_cast<int32_t>(GameResult::kDraw)];
  const int32_t unfinished = by_colour[static_cast<int32_t>(GameResult::kGoesOn)];
  std::string text = std::to_string(games.size());
  // " of N" appears when the run ended before all games were played.
  if (games.size() < static_cast<size_t>(options.games)) text += " of " + std::to_string(options.games);
  text += " games: ";
  for (size_t player = 0; player < 2; ++player) {
    text += names[player] + " won " + std::to_string(wins[player]) + ", lost " + std::to_string(losses[player]) +
            ", drew " + std::to_string(draws) + (player == 0 ? "; " : "\n");
  }
  text += "By colour: black won " + std::to_string(by_colour[static_cast<int32_t>(GameResult::kBlackWins)]) +
          ", white won " + std::to_string(by_colour[static_cast<int32_t>(GameResult::kWhiteWins)]) + ", drawn " +
          std::to_string(draws);
  if (unfinished > 0) text += ", unfinished " + std::to_string(unfinished);
  return text + "\n";
}

}  // namespace quintet
