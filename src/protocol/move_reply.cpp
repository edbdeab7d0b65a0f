/*
 * Parses a brain's move reply into a ProtocolSquare only when it is two plain decimal coordinates,
 * each below kBoardSide, joined by a comma.
 */
#include "protocol/move_reply.h"

#include "core/plain_number.h"

namespace quintet {
namespace {

std::optional<int32_t> PlainCoordinate(std::string_view digits) {
  // "05" is refused, while a lone "0" passes.
  if (digits.size() == 2 && digits[0] == '0') return std::nullopt;
  const std::optional<int32_t> value = PlainNumber(digits, 2);
  if (!value || *value >= kBoardSide) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ProtocolSquare> ParseMoveReply(std::string_view text) {
  // The cut is made at the first comma only.
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<int32_t> x = PlainCoordinate(text.substr(0, comma));
  const std::optional<int32_t> y = PlainCoordinate(text.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return ProtocolSquare{*x, *y};
}

}  // namespace quintet
