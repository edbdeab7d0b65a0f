#pragma once

// The threat square picker: which square of a threat list the rules recommend.

#include <cstdint>

#include "platform/random_source.h"
#include "threats/threat_recorder.h"

namespace quintet {

// Which mark the picker looks for.
inline constexpr int32_t PICK_PLAIN = 0;      // none
inline constexpr int32_t PICK_REPEATED = 3;   // squares that stand more than once in the list
inline constexpr int32_t PICK_CONTESTED = 4;  // the square the other colour's list holds too

/// Chooses one square of the list: marked entries with the most BLACK neighbours first, gap squares
/// among them preferred, ties settled by one draw. Writes its x and y; an empty list draws nothing
/// and leaves x and y as they were.
void PickThreatSquare(const ThreatList& list, int32_t mode, RandomSource& random, int32_t& x, int32_t& y);

}  // namespace quintet
