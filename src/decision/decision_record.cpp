#include "decision/decision_record.h"

namespace quintet {

void RecordOutcomes(const Board& before, DecisionRecord& decision) {
  decision.outcome = ImmediateOutcome(before, BLACK);
  Board after = before;
  for (CandidateScore& candidate : decision.candidates) {
    int32_t& cell = after.at(candidate.square.x + 1, candidate.square.y + 1);
    if (cell != EMPTY) continue;
    cell = BLACK;
    candidate.outcome = CountedFromBefore(ImmediateOutcome(after, WHITE), BLACK);
    cell = EMPTY;
  }
}

}  // namespace quintet
