/*
 * Runs the quintet-review command. It reads the options and exactly one record path, loads the
 * file's games with ReadSmallFile and ReadGames, reviews each readable game with ReviewGame, and
 * writes text or JSON to out. One game gets the full review; several games give one summary line
 * each, or one element of a JSON array. Unreadable games are reported on err and in out, and they
 * set the exit status to 1. When progress is on, a bar is redrawn on err during each review and
 * blanked after it.
 */
#include "review/review_command.h"

#include <functional>
#include <optional>
#include <string_view>

#include "advice/advice_json.h"
#include "advice/game_review.h"
#include "advice/review_text.h"
#include "core/command_line.h"
#include "game/game_file.h"
#include "game/json_writer.h"
#include "platform/files.h"
#include "protocol/engine_options.h"

namespace quintet {
namespace {

// Status 2 covers faults in the arguments and a file that cannot be read or parsed at all.
constexpr int kUsageStatus = 2;
constexpr int kUnreadGameStatus = 1;  // a file of several games, some of which could not be read
constexpr size_t kBarWidth = 30;

constexpr std::string_view kSynopsis = "usage: quintet-review [--json] [--depth N] FILE.psq|FILE.sgf\n";
constexpr std::string_view kDescription =
    "Reviews a game: for every move, the engine's choice in the position before it, what both moves do, and\n"
    "a verdict (five-missed, four-not-blocked, win-missed, open-three-not-blocked, double-threat-allowed,\n"
    "loss-allowed, engine-agrees, engine-differs), wins and losses only where a five or a proof shows them;\n"
    "then each side's turning point and the count of each verdict. A match manager's SGF\n"
    "file of several games gives one summary line per game (with --json, an array of the reviews); the\n"
    "opening the manager placed before play is shown but not judged.\n";

int Usage(std::ostream& err, const std::string& problem) {
  err << "quintet-review: " << problem << "\n" << kSynopsis;
  return kUsageStatus;
}

/// "\rReviewing [#######.......] 12/57" redrawn in place; `game` is "game 2/10 " in a file of several.
void DrawProgress(std::ostream& err, const std::string& game, size_t done, size_t total) {
  // A total of 0 draws a full bar, which avoids dividing by zero. For 12 of 57 done, 12 * 30 / 57
  // = 6, so the bar shows 6 '#' and 24 '.'.
  const size_t filled = total == 0 ? kBarWidth : done * kBarWidth / total;
  err << "\rReviewing " << game << "[" << std::string(filled, '#') << std::string(kBarWidth - filled, '.') << "] "
      << done << "/" << total << std::flush;
}

std::string NameOrMark(const std::string& name) { return name.empty() ? "?" : name; }

/// One game of a file of several, on one line: "Game 1 (line 1): quintet vs rival, black-wins (B+1, Black
/// win by five connection); Black's turning point: none; White's: move 6 (open-three-not-blocked)".
std::string GameSummaryLine(const FileGame& game, size_t number, const GameReviewResult& review) {
  std::string line = "Game " + std::to_string(number) + " (line " + std::to_string(game.first_line) +
                     "): " + NameOrMark(game.record.black_name) + " vs " + NameOrMark(game.record.white_name) + ", " +
                     ReviewResultName(review.summary.result);
  if (!game.result.empty() || !game.ending.empty()) {
    // The ", " goes in only when both parts are present: "B+1" with an ending gives " (B+1, Black
    // win by five connection)", while either part alone gets no comma.
    line += " (" + game.result + (!game.result.empty() && !game.ending.empty() ? ", " : "") + game.ending + ")";
  }
  line += "; Black's turning point: " + TurningPointText(review.summary.black);
  line += "; White's: " + TurningPointText(review.summary.white) + "\n";
  return line;
}

/// One game of a file of several as JSON: {"game", "line", "black", "white", "manager_result", "ending",
/// "opening_moves", "review": the game's review as ReviewJson writes it}.
std::string GameJson(const FileGame& game, size_t number, const GameReviewResult& review) {
  JsonWriter json;
  json.BeginObject().Key("game").Number(static_cast<int64_t>(number));
  json.Key("line").Number(static_cast<int64_t>(game.first_line));
  json.Key("black").String(game.record.black_name).Key("white").String(game.record.white_name);
  json.Key("manager_result").String(game.result).Key("ending").String(game.ending);
  json.Key("opening_moves").Number(static_cast<int64_t>(game.opening_moves));
  json.EndObject();
  std::string text = json.Text();
  text.pop_back();  // the closing brace: the review follows as the last member
  return text + ",\"review\":" + ReviewJson(review) + "}";
}

/// A game of a file of several that could not be read, in place of its summary line or its JSON.
std::string UnreadGameLine(const FileGame& game, size_t number) {
  return "Game " + std::to_string(number) + " (line " + std::to_string(game.first_line) + "): not read, " + game.fault +
         "\n";
}

std::string UnreadGameJson(const FileGame& game, size_t number) {
  JsonWriter json;
  json.BeginObject().Key("game").Number(static_cast<int64_t>(number));
  json.Key("line").Number(static_cast<int64_t>(game.first_line));
  json.Key("error").String(game.fault);
  json.EndObject();
  return json.Text();
}

}  // namespace

// progress decides whether the bar is drawn on err. The result is 0, 1 or 2.
int RunReviewCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool progress) {
  bool json = false;
  AdviceSettings settings;
  std::optional<std::string> path;
  CommandLineTable table;
  table.options = {
      {"--json", "", "", "the review as JSON instead of text", Sets(json, true)},
      {"--depth", "N", "an odd number from 1 to 15",
       "plies the search looks ahead, an odd number from 1 to 15 (7 by default)",
       [&settings](std::string_view value) -> std::optional<std::string> {
         const std::optional<int32_t> depth = ReadOddLevel(value);
         if (!depth) return "--depth takes an odd number from 1 to 15, not " + std::string(value);
         settings.depth = *depth;
         return std::nullopt;
       }},
  };
  table.positional = [&path](std::string_view argument) -> std::optional<std::string> {
    // A second path becomes a complaint, which later ends the run with the usage status.
    if (path) return "one record file at a time";
    path = argument;
    return std::nullopt;
  };
  const std::vector<std::string_view> words(arguments.begin(), arguments.end());
  const CommandLineReading reading = ReadCommandLine(words, table);
  // Help is checked before the complaints, so a reading that asks for help returns 0 and prints
  // help even when other arguments were faulty.
  if (reading.help) {
    out << kSynopsis << kDescription;
    WriteOptionHelp(table, out);
    return 0;
  }
  // Only the first complaint is shown, followed by the synopsis.
  if (!reading.complaints.empty()) return Usage(err, reading.complaints.front().text);
  if (!path) return Usage(err, "no record named");

  std::string error;
  // If the file cannot be read, ReadGames is skipped and games stays empty; error then holds
  // whichever step failed, and the status is 2.
  const std::optional<std::string> text = ReadSmallFile(*path, kGameFileMaxBytes, error);
  std::optional<std::vector<FileGame>> games;
  if (text) games = ReadGames(*text, *path, error);
  if (!games) {
    err << "quintet-review: " << *path << ": " << error << "\n";
    return kUsageStatus;
  }

  const bool several = games->size() > 1;
  int status = 0;
  // The array is opened only for several games. Each element is then followed by ",\n", or by
  // "\n]\n" at the last index, so the array closes even when the last game is unread.
  if (several && json) out << "[\n";
  for (size_t i = 0; i < games->size(); ++i) {
    const FileGame& game = (*games)[i];
    if (!game.fault.empty()) {
      err << "quintet-review: " << *path << ": game " << i + 1 << " (line " << game.first_line
          << ") not read: " << game.fault << "\n";
      // Each piece of output is flushed, so results appear game by game while later games are
      // still being reviewed.
      out << (json ? UnreadGameJson(game, i + 1) + (i + 1 < games->size() ? ",\n" : "\n]\n")
                   : UnreadGameLine(game, i + 1))
          << std::flush;
      status = kUnreadGameStatus;
      continue;
    }
    std::vector<ProtocolSquare> moves;
    // Only the squares go to ReviewGame; the names, result and ending are used only in the summary
    // and JSON.
    for (const RecordedMove& move : game.record.moves) moves.push_back(move.square);
    const std::string game_words =
        several ? "game " + std::to_string(i + 1) + "/" + std::to_string(games->size()) + " " : "";
    std::function<void(size_t, size_t)> show;
    if (progress) show = [&err, &game_words](size_t done, size_t total) { DrawProgress(err, game_words, done, total); };
    const GameReviewResult review = ReviewGame(moves, settings, show, game.opening_moves);
    // The blanks cover "Reviewing ", the game words, the brackets and the counts. The final "\r"
    // returns the cursor so the next output starts at the line's beginning.
    if (progress) err << "\r" << std::string(kBarWidth + 30 + game_words.size(), ' ') << "\r" << std::flush;
    // One game gets the complete review text or JSON; several games get the compact forms built
    // above.
    if (!several) {
      out << (json ? ReviewJson(review) + "\n" : ReviewText(review));
    } else if (json) {
      out << GameJson(game, i + 1, review) << (i + 1 < games->size() ? ",\n" : "\n]\n");
    } else {
      out << GameSummaryLine(game, i + 1, review);
    }
    out << std::flush;
  }
  // The status is 1 if any game was unread, otherwise 0.
  return status;
}

}  // namespace quintet
