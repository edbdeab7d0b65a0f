/*
 * Entry point of quintet-play. It sets the defaults: a person as black against pbrain-quintet from
 * beside this program, and a record name taken from the local time. It reads the command line
 * through an option table whose takers write straight into those options, checks the values, and
 * plays the games on standard input and output. Colours and redrawing in place are used only when
 * output is a terminal and --plain is not given. After more than one game a match summary is
 * printed, and a caught stop signal then ends the process as that signal would have.
 */
#include <ctime>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_line.h"
#include "core/plain_number.h"
#include "game/game_record.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/stop_signals.h"
#include "platform/terminal.h"
#include "play/match.h"

namespace {

constexpr std::string_view kSynopsis =
    "usage: quintet-play [--black CMD] [--white CMD] [--time MS] [--match S] [--games N]\n"
    "                    [--from FILE] [--save FILE] [--plain]\n";

// "human" and "strong" are special words. Any other text is split at whitespace into the command's
// words, so "wine brain.exe" becomes two words; quotes are not honoured, and an empty text gives
// an empty command, which main rejects.
quintet::PlayerCommand Player(const std::string& text) {
  if (text == "human") return {true, {}};
  if (text == "strong") return {false, {quintet::ProgramBesideThisOne("pbrain-quintet-strong")}};
  std::istringstream words(text);
  quintet::PlayerCommand player{false, {}};
  for (std::string word; words >> word;) player.command.push_back(word);
  return player;
}

// The name changes only once per second, so two runs started in the same second share a base name;
// RecordSaver then passes over the taken name to the "-2" form.
std::string DatedRecordName() {
  const std::time_t now = std::time(nullptr);
  char name[64];
  std::strftime(name, sizeof name, "quintet-%Y%m%d-%H%M%S.psq", std::localtime(&now));
  return name;
}

/// A taker of a plain number into target, times scale.
template <typename T>
quintet::ArgumentTaker TakesNumber(std::string_view name, T& target, T scale = 1) {
  // The number is widened to T before scaling, so --match 90 stores 90000 ms in an int64_t. A
  // value that is not a plain number gives a complaint naming the option.
  return [name, &target, scale](std::string_view value) -> std::optional<std::string> {
    const std::optional<int32_t> number = quintet::PlainNumber(value);
    if (!number) return std::string(name) + " needs a number, not " + std::string(value);
    target = static_cast<T>(*number) * scale;
    return std::nullopt;
  };
}

/// quintet-play's options, each one row that fills options, or plain.
quintet::CommandLineTable PlayOptionTable(quintet::PlayOptions& options, bool& plain) {
  // Each taker keeps a reference to its PlayerCommand, so the options must outlive the table, as
  // both do in main.
  const auto take_player = [](quintet::PlayerCommand& player) {
    return [&player](std::string_view value) -> std::optional<std::string> {
      player = Player(std::string(value));
      return std::nullopt;
    };
  };
  // The file is read only up to kPsqMaxBytes, and a failure to read or to parse is reported with
  // the file's name. Every game of the run starts from the record's moves.
  const auto take_from = [&options](std::string_view value) -> std::optional<std::string> {
    std::string error;
    const std::optional<std::string> text = quintet::ReadSmallFile(std::string(value), quintet::kPsqMaxBytes, error);
    std::optional<quintet::GameRecord> record;
    if (text) record = quintet::ReadPsq(*text, error);
    if (!record) return std::string(value) + ": " + error;
    options.from = std::move(record);
    return std::nullopt;
  };
  quintet::CommandLineTable table;
  table.options = {
      {"--black", "CMD", "a command or human",
       "black's command line (\"wine brain.exe\" works), human, or strong for\n"
       "pbrain-quintet-strong beside this program (the engine's Strong); by\n"
       "default you play black against pbrain-quintet",
       take_player(options.black)},
      {"--white", "CMD", "a command or human", "white's, the same way", take_player(options.white)},
      {"--time", "MS", "a number", "milliseconds per move (default 5000)",
       TakesNumber("--time", options.limits.turn_ms)},
      {"--match", "S", "a number", "seconds per game and side (default none)",
       TakesNumber<int64_t>("--match", options.limits.match_ms, 1000)},
      {"--games", "N", "a number", "N games, the colours changing sides after each (default 1)",
       TakesNumber("--games", options.games)},
      {"--from", "FILE", "a file", "start every game from the moves of a .psq record", take_from},
      {"--save", "FILE", "a file",
       "the first record, then FILE-2 and on for later games and new starts,\n"
       "names already taken passed over (default quintet-DATE-TIME.psq)",
       quintet::KeepsText(options.save_path)},
      {"--plain", "", "", "no colours and no redrawing in place", quintet::Sets(plain, true)},
  };
  return table;
}

void WriteUsage(const quintet::CommandLineTable& table, std::ostream& out) {
  out << kSynopsis;
  quintet::WriteOptionHelp(table, out);
}

int Usage(const quintet::CommandLineTable& table, const std::string& complaint) {
  std::cerr << "quintet-play: " << complaint << "\n";
  WriteUsage(table, std::cerr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  quintet::PlayOptions options;
  options.black = {true, {}};
  options.white = {false, {quintet::ProgramBesideThisOne("pbrain-quintet")}};
  options.save_path = DatedRecordName();
  bool plain = false;
  const quintet::CommandLineTable table = PlayOptionTable(options, plain);
  // The program's own name is skipped whenever argc provides one.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const quintet::CommandLineReading reading = quintet::ReadCommandLine(arguments, table);
  if (reading.help) {
    WriteUsage(table, std::cout);
    return 0;
  }
  // Only the first complaint is reported.
  if (!reading.complaints.empty()) return Usage(table, reading.complaints.front().text);
  if ((!options.black.human && options.black.command.empty()) ||
      (!options.white.human && options.white.command.empty())) {
    return Usage(table, "a player's command is empty");
  }
  // A match time of 0 means no limit, so only a negative one is refused.
  if (options.limits.turn_ms <= 0 || options.games <= 0 || options.limits.match_ms < 0) {
    return Usage(table, "--time, --games and --match need positive numbers");
  }
  const bool terminal = quintet::StandardOutputIsTerminal();
  options.colour = terminal && !plain;
  options.live = terminal && !plain;

  // A signal ends the run as quit does: the game so far is saved and every brain stopped, then the
  // program ends as the signal would have ended it.
  quintet::CatchStopSignals();
  quintet::StoppableInput terminal_input;
  std::istream input(&terminal_input);
  quintet::SystemClock clock;
  const std::vector<quintet::GameSummary> games = quintet::PlayGames(options, input, std::cout, clock);
  if (options.games > 1) std::cout << quintet::MatchSummary(options, games);
  std::cout.flush();
  // Reached after every brain has been stopped and the games' records saved.
  if (const int signal_number = quintet::StopSignal(); signal_number != 0) quintet::EndAsSignalled(signal_number);
  return 0;
}
