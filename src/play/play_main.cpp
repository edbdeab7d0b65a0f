#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/child_process.h"
#include "platform/clock.h"
#include "platform/terminal.h"
#include "play/game_record.h"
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
    "  --save FILE               the record of the first game (default quintet-DATE-TIME.psq)\n"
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
  std::cerr << complaint << "\n" << kUsage;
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
        std::ifstream file(value, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        options.from = quintet::ReadPsq(text.str(), error);
        if (!file || !options.from) return Usage(value + ": " + (file ? error : "cannot be read"));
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

  quintet::KillChildrenOnSignals();
  quintet::SystemClock clock;
  const std::vector<quintet::GameSummary> games = quintet::PlayGames(options, std::cin, std::cout, clock);
  if (games.size() > 1) {
    int32_t black_wins = 0;
    int32_t white_wins = 0;
    for (const quintet::GameSummary& game : games) {
      black_wins += game.result == quintet::GameResult::kBlackWins ? 1 : 0;
      white_wins += game.result == quintet::GameResult::kWhiteWins ? 1 : 0;
    }
    std::cout << games.size() << " games: black won " << black_wins << ", white won " << white_wins << "\n";
  }
  return 0;
}
