#pragma once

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

/// The square of a brain's move reply when the text is exactly "x,y": both numbers from 0 to 19 in plain
/// decimal, without sign, blank or leading zero; nothing for any other text.
std::optional<ProtocolSquare> ParseMoveReply(std::string_view text);

/// The square as the protocol writes it, as in "9,10".
inline std::string SquareText(ProtocolSquare square) { return SquareText(square.x, square.y); }

}  // namespace quintet
