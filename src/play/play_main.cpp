#include <ctime>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_record.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/stop_signals.h"
#include "platform/terminal.h"
#include "play/match.h"

namespace {

constexpr std::string_view kUsage =
    "usage: quintet-play [--black CMD] [--white CMD] [--time MS] [--match S] [--games N]\n"
    "                    [--from FILE] [--save FILE] [--plain]\n"
    "  --black CMD, --white CMD  a brain's command line (\"wine brain.exe\" works) or human;\n"
    "                            by default you play black against pbrain-quintet\n"
    "  --time MS                 milliseconds per move (default 5000)\n"
    "  --match S                 seconds per game and side (default none)\n"
    "  --games N                 N games, the colours changing sides after each (default 1)\n"
    "  --from FILE               start every game from the moves of a .psq record\n"
    "  --save FILE               the first record, then FILE-2 and on for later games and new\n"
    "                            starts, names already taken passed over (default quintet-DATE-TIME.psq)\n"
    "  --plain                   no colours and no redrawing in place\n";

quintet::PlayerCommand Player(const std::string& text) {
  if (text == "human") return {true, {}};
  std::istringstream words(text);
  quintet::PlayerCommand player{false, {}};
  for (std::string word; words >> word;) player.command.push_back(word);
  return player;
}

std::string DatedRecordName() {
  const std::time_t now = std::time(nullptr);
  char name[64];
  std::strftime(name, sizeof name, "quintet-%Y%m%d-%H%M%S.psq", std::localtime(&now));
  return name;
}

int Usage(const std::string& complaint) {
  std::cerr << "quintet-play: " << complaint << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  quintet::PlayOptions options;
  options.black = {true, {}};
  options.white = {false, {quintet::ProgramBesideThisOne("pbrain-quintet")}};
  options.save_path = DatedRecordName();
  bool plain = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--plain") {
      plain = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (i + 1 >= argc) return Usage(std::string(argument) + " needs a value");
    const std::string value = argv[++i];
    try {
      if (argument == "--black") {
        options.black = Player(value);
      } else if (argument == "--white") {
        options.white = Player(value);
      } else if (argument == "--time") {
        options.limits.turn_ms = std::stoi(value);
      } else if (argument == "--match") {
        options.limits.match_ms = static_cast<int64_t>(std::stoi(value)) * 1000;
      } else if (argument == "--games") {
        options.games = std::stoi(value);
      } else if (argument == "--save") {
        options.save_path = value;
      } else if (argument == "--from") {
        std::string error;
        const std::optional<std::string> text = quintet::ReadSmallFile(value, quintet::kPsqMaxBytes, error);
        if (text) options.from = quintet::ReadPsq(*text, error);
        if (!options.from) return Usage(value + ": " + error);
      } else {
        return Usage("unknown option " + std::string(argument));
      }
    } catch (const std::exception&) {
      return Usage(std::string(argument) + " needs a number, not " + value);
    }
  }
  if ((!options.black.human && options.black.command.empty()) ||
      (!options.white.human && options.white.command.empty())) {
    return Usage("a player's command is empty");
  }
  if (options.limits.turn_ms <= 0 || options.games <= 0 || options.limits.match_ms < 0) {
    return Usage("--time, --games and --match need positive numbers");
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
  if (const int signal_number = quintet::StopSignal(); signal_number != 0) quintet::EndAsSignalled(signal_number);
  return 0;
}
