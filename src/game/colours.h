#pragma once

// The two colours of a game: whose each move is, what they are called, and the board a game's moves make.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/protocol_square.h"

namespace quintet {

// On a game's board BLACK is the first player's stones and WHITE the second's (as on the referee's board),
// and the board carries the border ring.

/// The other side's colour.
constexpr int32_t OtherColour(int32_t colour) { return colour == BLACK ? WHITE : BLACK; }

/// The colour that plays the move with this index (0 the first move): BLACK first, then in turn.
constexpr int32_t ColourOfMove(size_t index) { return index % 2 == 0 ? BLACK : WHITE; }

/// "Black" or "White".
std::string ColourName(int32_t colour);

/// The first `count` moves on a board with the border ring: BLACK the first move's stones (a square off the
/// board is passed over).
Board BoardOfMoves(const std::vector<ProtocolSquare>& moves, size_t count);

}  // namespace quintet
