#include "strong/strong_eval.h"

namespace quintet {

SquareThreat ThreatOf(const std::array<uint8_t, 4>& shapes) {
  int32_t fours = 0;
  int32_t threes = 0;
  for (uint8_t shape : shapes) {
    if (shape == kShapeFive) return kThreatFive;
    if (shape == kShapeFlex4) return kThreatOpenFour;
    if (shape == kShapeBlock4) ++fours;
    if (shape == kShapeFlex3) ++threes;
  }
  if (fours >= 2) return kThreatOpenFour;
  if (fours == 1) return threes > 0 ? kThreatFourThree : kThreatFour;
  if (threes >= 2) return kThreatDoubleThree;
  return threes == 1 ? kThreatThree : kThreatNone;
}

int32_t SquareValue(const std::array<uint8_t, 4>& shapes, SquareThreat threat) {
  int32_t value = kEvalTable.combination[threat];
  for (uint8_t shape : shapes) value += kEvalTable.line[shape];
  return value;
}

}  // namespace quintet
