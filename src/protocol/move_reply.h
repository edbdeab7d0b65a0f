#pragma once

// Reading a brain's reply to a move request: "x,y" and nothing else.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/protocol_square.h"

namespace quintet {

/// The square of a brain's move reply when the text is exactly "x,y": both numbers from 0 to 19 in plain
/// decimal, without sign, blank or leading zero; nothing for any other text.
std::optional<ProtocolSquare> ParseMoveReply(std::string_view text);

}  // namespace quintet
