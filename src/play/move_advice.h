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
  // "Hint for Black: k10 (makes an open three at j10–l10)\n"; then a line for a proven win: "Black wins by
  // force in 3: ...", "White threatens to win by force in 3: ...; k10 leaves no proven win" or "The position is
  // lost: White wins by force in 3: ..."; else, when the search looked further, "Line it expects: k10 l11 l12\n".
  std::string text;
};

/// A hint from the engine library in process, apart from every brain of the game, at the engine's own
/// depth at least and with the solver; nothing when the game is over.
std::optional<PlayHint> HintForSideToMove(const std::vector<ProtocolSquare>& moves, int32_t depth = kSearchDepth);

}  // namespace quintet
