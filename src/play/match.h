#pragma once

// quintet-play's games: two seats, a human or a brain each, the clock, records and the results.

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/game_record.h"
#include "game/referee.h"
#include "platform/clock.h"
#include "play/brain.h"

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
  std::string save_path;           // the first record; later ones add -2, -3 ... before .psq (RecordSaver)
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
/// output after every move; every game, and every game left for a new one, is saved. Ends early when
/// input ends on a person's turn or a stop signal comes (the game so far is saved then, unfinished).
std::vector<GameSummary> PlayGames(const PlayOptions& options, std::istream& input, std::ostream& output, Clock& clock);

/// The end of a match of several games: wins, losses and draws of each player, then of each colour.
std::string MatchSummary(const PlayOptions& options, const std::vector<GameSummary>& games);

/// The record file of number n (from 1): the path itself for the first, "-n" before the extension for
/// the others.
std::string RecordPathOfGame(const std::string& path, int32_t game);

/// Saves the records of one run under one numbering, games and new starts alike: the path itself first,
/// then "-2", "-3" ... before the extension. A name already taken on disk is passed over, never
/// overwritten.
class RecordSaver {
 public:
  explicit RecordSaver(std::string path) : path_(std::move(path)) {}

  /// Writes the record under the next free name and returns that name; empty when it cannot be written.
  std::string Save(const GameRecord& record);

 private:
  std::string path_;
  int32_t next_ = 1;
};

}  // namespace quintet
