/*
 * Maps the shape layer's combination to the search's threat, with open four and double four merged
 * into one; a square's value adds that threat's bonus to each direction's line-shape value from
 * kEvalTable.
 */
#include "strong/strong_eval.h"

#include <cstddef>

namespace quintet {

SquareThreat ThreatOf(Combination combination) {
  switch (combination) {
    case Combination::kFive: return kThreatFive;
    case Combination::kOpenFour:
    case Combination::kDoubleFour: return kThreatOpenFour;
    case Combination::kFourThree: return kThreatFourThree;
    case Combination::kFour: return kThreatFour;
    case Combination::kDoubleThree: return kThreatDoubleThree;
    case Combination::kOpenThree: return kThreatThree;
    // Any other combination counts as no threat.
    default: return kThreatNone;
  }
}

int32_t SquareValue(SquarePattern pattern) {
  int32_t value = kEvalTable.combination[ThreatOf(CombinationOf(pattern))];
  for (int32_t d = 0; d < 4; ++d) value += kEvalTable.line[static_cast<size_t>(ShapeIn(pattern, d))];
  return value;
}

}  // namespace quintet
