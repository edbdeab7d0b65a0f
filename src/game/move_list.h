#pragma once

// The reader of a game typed as a list of moves.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/protocol_square.h"

namespace quintet {

/// Moves written as square names or protocol coordinates, separated by blanks: "h8 i9 10,10". Nothing, and
/// the reason, when a word is no square or the moves are no game.
std::optional<std::vector<ProtocolSquare>> ParseMoveList(std::string_view text, std::string& error);

}  // namespace quintet
