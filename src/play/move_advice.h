#pragma once

// quintet-play's advice: the line under the board after a move, and the hint at a person's turn.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/protocol_square.h"
#include "search/search_driver.h"

namespace quintet {

/// The line under the board: what the last move did, as "Black k10: makes an open three at j10–l10";
/// empty before the first move.
std::string LastMoveLine(const std::vector<ProtocolSquare>& moves);

/// The engine's choice for the side to move, shown on the board and not played.
struct PlayHint {
  ProtocolSquare square;
  // "Hint for Black: k10 (makes an open three at j10–l10)\n"; then a line for a proof, each move named
  // ("Black wins by force: k10, then l10 after White's k9, then m10 after White's j9", "White threatens to win
  // by force: ...; k10 leaves White no forced win", "The position is lost: ..."); else, when the search looked
  // further, "Line it expects: k10 l11 l12\n"; then, when a search ran, "Searched 7 moves deep\n".
  std::string text;
};

/// A hint from the engine library in process, apart from every brain of the game, at the engine's own
/// depth at least and with the solver; nothing when the game is over.
std::optional<PlayHint> HintForSideToMove(const std::vector<ProtocolSquare>& moves, int32_t depth = kSearchDepth);

}  // namespace quintet
