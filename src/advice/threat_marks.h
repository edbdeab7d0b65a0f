#pragma once

// The squares the page marks after a game's moves: where each colour completes five or makes an open four.

#include <cstdint>
#include <vector>

#include "board/protocol_square.h"

namespace quintet {

/// A square the page marks: where a colour would complete five, or make an open four of an open three.
struct ThreatMark {
  ProtocolSquare square;
  int32_t colour = BLACK;
  bool five = false;  // true: completes five; false: makes an open four

  bool operator==(const ThreatMark&) const = default;
};

/// Every mark after the moves (black first): Black's, then White's; for each colour its five squares,
/// then its open-four squares, by column and row. None once the game is over.
std::vector<ThreatMark> ThreatMarks(const std::vector<ProtocolSquare>& moves);

}  // namespace quintet
