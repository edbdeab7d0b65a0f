#pragma once

// Keeping the page engine's board in step with the page's game: BEGIN, TURN or BOARD.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/protocol_square.h"

namespace quintet {

/// Keeps the engine's board in step with the game the page shows. The page hands over the whole game
/// each time; this chooses the protocol lines that bring the engine there and ask for its move: one TURN
/// when the game is the position the engine last answered in plus one opponent move, BEGIN on a new
/// empty board when the engine opens, otherwise a new game and the whole position in a BOARD.
class BoardInStep {
 public:
  /// The lines for the game (moves from black's first; the engine plays the side to move). The settings
  /// lines come after any new game and before the line that asks for the move. Until Answered, the
  /// engine's board counts as unknown, so a request that fails leads to a new game next time.
  std::vector<std::string> LinesToDecide(std::span<const ProtocolSquare> game, std::span<const std::string> settings);

  /// The engine answered the last lines with its move, which is now on its board.
  void Answered(std::span<const ProtocolSquare> game, ProtocolSquare move);

 private:
  bool started_ = false;                                   // START has been sent once
  std::optional<std::vector<ProtocolSquare>> known_game_;  // the moves on the engine's board, its last one its own
};

}  // namespace quintet
