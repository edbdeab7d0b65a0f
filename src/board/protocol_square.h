#pragma once

// Squares as the protocol and players name them: protocol coordinates and board names like k10.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/board.h"

namespace quintet {

/// A square in protocol coordinates: x and y from 0 to 19.
struct ProtocolSquare {
  int32_t x = 0;
  int32_t y = 0;

  bool operator==(const ProtocolSquare&) const = default;
};

/// The square as the protocol writes it, as in "9,10".
inline std::string SquareText(ProtocolSquare square) { return SquareText(square.x, square.y); }

/// The name of a square as Gomoku boards label it: column a to t from the left, row 1 to 20 from the
/// bottom; protocol square (0, 0), the top left corner, is "a20".
std::string SquareName(ProtocolSquare square);

/// The square a player typed: a name such as "h8" or "K11" (any case), or protocol coordinates "x,y"
/// from 0 to 19; nothing for any other text.
std::optional<ProtocolSquare> ParseTypedSquare(std::string_view text);

}  // namespace quintet
