#include "review/review_command.h"

#include <functional>
#include <optional>
#include <string_view>

#include "advice/advice_json.h"
#include "advice/game_review.h"
#include "advice/review_text.h"
#include "board/command_line.h"
#include "game/game_record.h"
#include "platform/files.h"
#include "protocol/engine_options.h"

namespace quintet {
namespace {

constexpr int kUsageStatus = 2;
constexpr size_t kBarWidth = 30;

constexpr std::string_view kSynopsis = "usage: quintet-review [--json] [--depth N] FILE.psq\n";
constexpr std::string_view kDescription =
    "Reviews a game: for every move, the engine's choice in the position before it, what both moves do, and\n"
    "a verdict (five-missed, four-not-blocked, open-three-not-blocked, double-threat-allowed, engine-agrees,\n"
    "engine-differs); then each side's turning point and the count of each verdict.\n";

int Usage(std::ostream& err, const std::string& problem) {
  err << "quintet-review: " << problem << "\n" << kSynopsis;
  return kUsageStatus;
}

/// "\r[#######.......] 12/57" redrawn in place.
void DrawProgress(std::ostream& err, size_t done, size_t total) {
  const size_t filled = total == 0 ? kBarWidth : done * kBarWidth / total;
  err << "\rReviewing [" << std::string(filled, '#') << std::string(kBarWidth - filled, '.') << "] " << done << "/"
      << total << std::flush;
}

}  // namespace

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
    if (path) return "one record at a time";
    path = argument;
    return std::nullopt;
  };
  const std::vector<std::string_view> words(arguments.begin(), arguments.end());
  const CommandLineReading reading = ReadCommandLine(words, table);
  if (reading.help) {
    out << kSynopsis << kDescription;
    WriteOptionHelp(table, out);
    return 0;
  }
  if (!reading.complaints.empty()) return Usage(err, reading.complaints.front().text);
  if (!path) return Usage(err, "no record named");

  std::string error;
  const std::optional<std::string> text = ReadSmallFile(*path, kPsqMaxBytes, error);
  std::optional<GameRecord> record;
  if (text) record = ReadPsq(*text, error);
  if (!record) {
    err << "quintet-review: " << *path << ": " << error << "\n";
    return kUsageStatus;
  }

  std::vector<ProtocolSquare> moves;
  for (const RecordedMove& move : record->moves) moves.push_back(move.square);
  std::function<void(size_t, size_t)> show;
  if (progress) show = [&err](size_t done, size_t total) { DrawProgress(err, done, total); };
  const GameReviewResult review = ReviewGame(moves, settings, show);
  if (progress) err << "\r" << std::string(kBarWidth + 30, ' ') << "\r" << std::flush;
  out << (json ? ReviewJson(review) + "\n" : ReviewText(review)) << std::flush;
  return 0;
}

}  // namespace quintet
