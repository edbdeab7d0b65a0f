#include "web/board_in_step.h"

#include <algorithm>

namespace quintet {

std::vector<std::string> BoardInStep::LinesToDecide(std::span<const ProtocolSquare> game,
                                                    std::span<const std::string> settings) {
  // The settings come first: a START or RESTART then prepares the search of the strength they choose (Strong
  // takes no level table).
  std::vector<std::string> lines(settings.begin(), settings.end());
  // The known game ends with the engine's move, so one more move is the opponent's and the engine keeps
  // its colour.
  const bool one_move_on = known_game_ && game.size() == known_game_->size() + 1 &&
                           std::equal(known_game_->begin(), known_game_->end(), game.begin());
  if (!one_move_on) lines.push_back(started_ ? "RESTART" : "START 20");
  started_ = true;
  if (one_move_on) {
    lines.push_back("TURN " + SquareText(game.back()));
  } else if (game.empty()) {
    lines.push_back("BEGIN");
  } else {
    // Stones from the engine's side: 1 its own, 2 the opponent's; the engine is the side to move.
    const size_t engine_parity = game.size() % 2;
    lines.push_back("BOARD");
    for (size_t i = 0; i < game.size(); ++i) {
      lines.push_back(SquareText(game[i]) + (i % 2 == engine_parity ? ",1" : ",2"));
    }
    lines.push_back("DONE");
  }
  known_game_.reset();
  return lines;
}

void BoardInStep::Answered(std::span<const ProtocolSquare> game, ProtocolSquare move) {
  known_game_.emplace(game.begin(), game.end());
  known_game_->push_back(move);
}

}  // namespace quintet
