#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "play/referee.h"
#include "protocol/move_reply.h"

namespace quintet {

/// The name of a square as Gomoku boards label it: column a to t from the left, row 1 to 20 from the
/// bottom; protocol square (0, 0), the top left corner, is "a20".
std::string SquareName(ProtocolSquare square);

/// The square a player typed: a name such as "h8" or "K11" (any case), or protocol coordinates "x,y"
/// from 0 to 19; nothing for any other text.
std::optional<ProtocolSquare> ParseTypedSquare(std::string_view text);

/// The board with its coordinates, black's stones X and white's O, the last move in brackets; with
/// colour, the stones are coloured with ANSI codes as well.
std::string DrawGameBoard(const Referee& referee, bool colour);

}  // namespace quintet
