#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "play/brain.h"
#include "play/game_record.h"
#include "play/referee.h"

namespace quintet {

/// Who plays one colour: a person at the terminal, or a brain started with the command.
struct PlayerCommand {
  bool human = true;
  std::vector<std::string> command;
};

/// Everything quintet-play is asked to do.
struct PlayOptions {
  PlayerCommand black;
  PlayerCommand white;
  BrainLimits limits;
  int32_t games = 1;               // colours change sides after every game
  std::optional<GameRecord> from;  // every game starts from these moves
  std::string save_path;           // the first game's record; later games add -2, -3 ... before .psq
  bool colour = false;             // ANSI colours
  bool live = false;               // a terminal: the screen is redrawn and the thinking line updated in place
};

/// How one game ended and where its record went.
struct GameSummary {
  GameResult result = GameResult::kGoesOn;  // kGoesOn: stopped before the end
  std::string reason;
  GameRecord record;
  std::string saved_to;
};

/// Plays the games: brains as child processes, people through input and output, the board drawn on
/// output after every move; every game is saved. Ends early when input ends on a person's turn.
std::vector<GameSummary> PlayGames(const PlayOptions& options, std::istream& input, std::ostream& output, Clock& clock);

/// The record file of game number game (from 1): the path itself for the first, "-N" before the
/// extension for the others.
std::string RecordPathOfGame(const std::string& path, int32_t game);

}  // namespace quintet
