#pragma once

// quintet-play's board drawn in the terminal, with the last move and a hint.

#include <optional>
#include <string>

#include "board/protocol_square.h"
#include "game/referee.h"

namespace quintet {

/// The board with its coordinates, black's stones X and white's O, the last move in brackets and a hint,
/// when given, as <?>; with colour, the stones are coloured with ANSI codes as well.
std::string DrawGameBoard(const Referee& referee, bool colour, std::optional<ProtocolSquare> hint = std::nullopt);

}  // namespace quintet
